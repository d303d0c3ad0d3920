#pragma once

#include "InconsistencyReport.h"
#include "framework/C_Form5.h"
#include "platform/ui/LanguageTable.h"

#include <QDate>
#include <QString>
#include <memory>

class QFrame;
class QToolButton;

namespace korva::db {
class DataSource;
class Query;
} // namespace korva::db

namespace korva::grid {
class TableView;
}

namespace korva {

//! The accounting inconsistencies the server recorded for a failed online posting: a grid of them
//! with the row count in its footer, and their printed list headed by the current company and the
//! date. The error handler creates it, shows it modally only when Q_Inconsistencia holds rows, and
//! releases it when it closes.
//!
//! Q_Inconsistencia opens when the window is created (a failure reaches the caller).
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QFrame* const ToolButton1;
    QToolButton* const B_Imprime;
    db::Query* const Q_Inconsistencia;
    db::DataSource* const DS_Inconsistencia;
    QFrame* const cxGrid1;
    grid::TableView* const cxGrid1DBTableView1;

    //! The company and period lines of the printed header, set by FormCreate.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    //! The printed report; its data pipeline is DS_Inconsistencia's query.
    errors::InconsistencyReport& Relatorio() { return *m_relatorio; }

    //! "<Todas>" for a company code of 0 or less, else the company's corporate name upper-cased.
    static QString empresaContabil(double codigoEmpresa);
    //! The two dates in the module's short date pattern, joined by " a " (or the given words).
    static QString periodoContabil(const QDate& from, const QDate& to,
                                   const QString& joiner = QStringLiteral(" a "));

    //! The window's texts in the three languages.
    ui::LanguageTable siLang_F_ProcessarContabilizacaoInconsistencia;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    //! Prints the report through the print dialog.
    virtual void B_ImprimeClick(QObject* Sender);
    virtual void RelatorioBeforePrint(errors::InconsistencyReport& Sender);

private:
    void addTranslations();

    std::unique_ptr<errors::InconsistencyReport> m_relatorio;
};

} // namespace korva
