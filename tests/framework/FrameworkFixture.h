#pragma once

#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/grid/TableView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageService.h"
#include "tests/support/DataBaseFixture.h"

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

namespace korva::test {

//! Companies of the demo data, with the marker lines of a list statement.
inline db::Statement empresasStatement(const QString& condition = {}) {
    QStringList lines{QStringLiteral("SELECT E.CODIGO_EMPRESA, E.RAZAO_SOCIAL"),
                      QStringLiteral("  FROM KORVA_FIS.EMPRESA E")};
    if (!condition.isEmpty())
        lines << QStringLiteral(" WHERE ") + condition;
    lines << QStringLiteral("/* Clausula WHERE */") << QStringLiteral("/* Clausula ORDER BY */")
          << QStringLiteral("ORDER BY E.CODIGO_EMPRESA");
    return db::Statement(lines);
}

inline void setEmpresaUpdates(db::UpdateSql& update) {
    update.insertSql =
        db::Statement({QStringLiteral("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                                      "VALUES (:CODIGO_EMPRESA, :RAZAO_SOCIAL)")});
    update.modifySql =
        db::Statement({QStringLiteral("UPDATE KORVA_FIS.EMPRESA SET CODIGO_EMPRESA = :CODIGO_EMPRESA, "
                                      "RAZAO_SOCIAL = :RAZAO_SOCIAL "
                                      "WHERE CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA")});
    update.deleteSql = db::Statement(
        {QStringLiteral("DELETE FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA")});
}

//! A fresh demo stand-in per test with "Data_Base" attached, message boxes scripted by the test,
//! and the helpers the window tests share.
class FrameworkFixture : public DataBaseFixture {
protected:
    void SetUp() override {
        DataBaseFixture::SetUp();
        ui::MessageService::instance().reset();
        ui::MessageService::instance().script({});
    }
    void TearDown() override {
        EXPECT_EQ(ui::MessageService::instance().pendingAnswers(), 0u) << "answers left unused";
        ui::MessageService::instance().reset();
        ui::LanguageDispatcher::instance().setActiveLanguage(ui::LanguageDispatcher::Portuguese);
        m_sessions.clear();
        DataBaseFixture::TearDown();
    }

    //! Re-attaches "Data_Base" to a new session of the user, as if that user had opened the module.
    void becomeUser(const QString& user) {
        m_sessions.push_back(openAnotherSession(user));
        m_dataBase->detach();
        m_dataBase->attach(m_sessions.back().get());
    }
    //! Sets the user's three rights; an invalid QVariant stores NULL.
    void setRights(const QString& user, const QVariant& noInsert, const QVariant& noUpdate,
                   const QVariant& noDelete) {
        exec(QStringLiteral("UPDATE KORVA.USUARIO_DIREITO SET NO_INSERT = ?, NO_UPDATE = ?, NO_DELETE = ? "
                            "WHERE USUARIO = ?"),
             {noInsert, noUpdate, noDelete, user});
    }

    QString razaoSocial(int codigo) {
        QSqlQuery q = exec(
            QStringLiteral("SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = ?"), {codigo});
        return q.next() ? q.value(0).toString() : QString();
    }
    int empresaCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIS.EMPRESA")).toInt(); }

    //! The list query a record list would hand over: companies, cached updates, update statements.
    db::Query& empresas() {
        if (!m_empresas) {
            m_empresas = std::make_unique<db::Query>();
            m_empresas->setObjectName(QStringLiteral("MainTable"));
            m_empresaUpdates = std::make_unique<db::UpdateSql>();
            setEmpresaUpdates(*m_empresaUpdates);
            m_empresas->setStatement(empresasStatement());
            m_empresas->setCachedUpdates(true);
            m_empresas->setUpdateObject(m_empresaUpdates.get());
        }
        if (!m_empresas->isActive())
            m_empresas->open();
        return *m_empresas;
    }

    //! Runs the steps once the modal window opened by open() is up and active; a window the steps
    //! leave open is hidden afterwards, so that a failing step never leaves the test waiting.
    static void whileOpen(QWidget* window, const std::function<void()>& steps,
                          const std::function<void()>& open) {
        bool ran = false;
        QTimer::singleShot(0, window, [&] {
            ran = true;
            // The window becomes active now, also when the application still counts it active
            // from an earlier showing.
            QApplication::setActiveWindow(nullptr);
            QApplication::setActiveWindow(window);
            steps();
            if (window->isVisible())
                window->hide();
        });
        open();
        EXPECT_TRUE(ran) << "the window was not shown modally";
    }

    static void showActive(QWidget* window) {
        window->show();
        QApplication::setActiveWindow(window);
    }

    static std::vector<ui::MessageRecord> messages() { return ui::MessageService::instance().recorded(); }

    std::vector<std::unique_ptr<db::Connection>> m_sessions;
    std::unique_ptr<db::UpdateSql> m_empresaUpdates;
    std::unique_ptr<db::Query> m_empresas;
};

//! A line edit bound to a field of the query the window's MainTable names: typing puts the query in
//! edit state and writes the text (empty text writes null).
inline QLineEdit* boundEdit(QWidget* parent, const QString& name, std::function<db::Query*()> query,
                            const QString& field) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    ui::connectGuarded(edit, &QLineEdit::textEdited, edit, [query, field](const QString& text) {
        db::Query* q = query();
        if (q->state() == db::Query::State::Browse)
            q->edit();
        q->fieldByName(field).setValue(text.isEmpty() ? QVariant() : QVariant(text));
    });
    return edit;
}

} // namespace korva::test
