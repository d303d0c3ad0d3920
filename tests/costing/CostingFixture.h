#pragma once

#include "costing/U_ApuracaoCusteio.h"
#include "costing/U_ApuracaoCusteioDetalhe.h"
#include "costing/U_ApuracaoCusteioDetalheRateio.h"
#include "platform/db/Query.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageService.h"
#include "server/ServerClock.h"
#include "tests/support/BrazilianFormats.h"
#include "tests/support/DataBaseFixture.h"
#include "tests/support/KeptLanguage.h"
#include "tests/support/ModalWatcher.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>
#include <stdexcept>

namespace korva::test {

//! The demo stand-in with "Data_Base" attached, message boxes scripted by each test, a Brazilian
//! workstation's formats, and the costing list window of the session's company. The session's
//! language is put back as each test found it. A test that drives the editor's handlers calls
//! collectErrors() so that what reaches the application's exception handler is kept in m_errors.
class CostingFixture : public DataBaseFixture {
protected:
    void SetUp() override {
        DataBaseFixture::SetUp();
        ui::MessageService::instance().reset();
        ui::MessageService::instance().script({});
    }
    void TearDown() override {
        m_list.reset();
        m_application.reset();
        EXPECT_EQ(ui::MessageService::instance().pendingAnswers(), 0u) << "answers left unused";
        ui::MessageService::instance().reset();
        DataBaseFixture::TearDown();
    }

    //! Makes a company the session's current company.
    void setCompany(double company) {
        db::Query q;
        q.setSql({QStringLiteral("CALL KORVA.PKG_KORVA.SET_EMPRESA(:E)")});
        q.paramByName(QStringLiteral("E")).setNumber(company);
        q.execSQL();
    }
    //! Moves the server's clock so that SYSDATE reads the given moment.
    void setServerNow(const QDateTime& now) {
        server::setClockOffset(server::handleOf(connection()), QDateTime::currentDateTime().secsTo(now));
    }
    //! Creates and shows the list window (modeless), as the entry point does.
    TF_ApuracaoCusteio& openList() {
        m_list = std::make_unique<TF_ApuracaoCusteio>();
        m_list->ensureCreated();
        m_list->show();
        QApplication::processEvents();
        return *m_list;
    }
    //! Gives the module its application object, whose exception handler keeps each error that
    //! reaches it as "message @sender" in m_errors, so that a test sees what the error dialog would
    //! have shown.
    void collectErrors() {
        m_application = std::make_unique<ui::Application>();
        m_application->setExceptionHandler([this](QObject* sender, const std::exception& error) {
            m_errors << QString::fromUtf8(error.what()) + QStringLiteral(" @") +
                            (sender ? sender->objectName() : QString());
        });
    }
    //! The period editor of the list window, built when the list has not built it yet.
    TF_ApuracaoCusteioDetalhe& editor() {
        if (!m_list)
            throw std::logic_error("the list is not open");
        return m_list->periodEditor();
    }

    //! Opens the editor on a period of the list (the list first, when it is not up), as a double
    //! click in its grid does, and runs the steps while it is up; an editor the steps leave open is
    //! hidden afterwards.
    void whilePeriodOpen(int id, const std::function<void()>& steps) {
        if (!m_list)
            openList();
        ASSERT_TRUE(m_list->MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), id));
        TF_ApuracaoCusteioDetalhe& window = editor();
        bool ran = false;
        QTimer::singleShot(0, &window, [&] {
            ran = true;
            QApplication::setActiveWindow(&window);
            steps();
            if (window.isVisible())
                window.hide();
        });
        emit m_list->cxGridPrincipalDBBandedTableView1->gridDoubleClicked();
        EXPECT_TRUE(ran) << "the editor was not shown modally";
    }
    //! Chooses the item with that text in a selector, as the user does in its drop-down.
    static void choose(grid::LookupComboBox* selector, const QString& text) {
        const int index = selector->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        selector->showPopup();
        selector->setCurrentIndex(index);
        selector->hidePopup();
        emit selector->activated(index);
        QApplication::processEvents();
    }

    //! Runs action; once a modal window of type W is up in its own event loop (the editor's own
    //! modal loop is not answered), inspects it and closes it with close (by default its close()).
    template <class W>
    static void whileModalOpen(
        const std::function<void()>& action, const std::function<void(W&)>& inspect,
        const std::function<void(W&)>& close = [](W& window) { window.close(); },
        const char* missing = "no modal window showed") {
        bool seen = false;
        const int level = QThread::currentThread()->loopLevel();
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
            if (seen || !window || !window->isVisible() || QThread::currentThread()->loopLevel() <= level)
                return;
            seen = true;
            inspect(*window);
            close(*window);
        });
        timer.start(0);
        action();
        EXPECT_TRUE(seen) << missing;
    }

    //! Runs action; once the drill-down is up in its own event loop, inspects it and closes it with
    //! its exit button.
    static void whileDrillDownOpen(const std::function<void()>& action,
                                   const std::function<void(TF_ApuracaoCusteioDetalheRateio&)>& inspect) {
        whileModalOpen<TF_ApuracaoCusteioDetalheRateio>(
            action, inspect, [](TF_ApuracaoCusteioDetalheRateio& window) { window.B_Sair->click(); },
            "no drill-down showed");
    }
    //! Runs action; when a modal window shows, calls whileOpen with it (which must close it).
    static void withModal(const std::function<void()>& action,
                          const std::function<void(QDialog&)>& whileOpen) {
        bool seen = false;
        {
            const ModalWatcher watcher([&](QWidget* modal) {
                if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && !seen) {
                    seen = true;
                    whileOpen(*dialog);
                }
            });
            action();
        }
        EXPECT_TRUE(seen) << "no modal window showed";
    }
    QVariant value(const char* field) const {
        return m_list->MainTable->fieldByName(QString::fromLatin1(field)).value();
    }

    const BrazilianFormats m_formats;
    const KeptLanguage m_language;
    std::unique_ptr<ui::Application> m_application;
    QStringList m_errors;
    std::unique_ptr<TF_ApuracaoCusteio> m_list;
};

} // namespace korva::test
