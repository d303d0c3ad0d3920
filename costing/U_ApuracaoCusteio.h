#pragma once

#include "framework/C_EntryGrid5.h"
#include "platform/grid/StyleRepository.h"
#include "platform/ui/LanguageTable.h"

#include <QPointer>

class QFrame;
class QLabel;

namespace korva::grid {
class BandedTableView;
class LookupComboBox;
} // namespace korva::grid

namespace korva {

class TF_ApuracaoCusteioDetalhe;

//! The departmental costing window: the costing periods of one head-office company, newest first.
//! It owns the period record (MainTable), the company list and the grid style sheets that every
//! costing window uses; new, change and delete go through its one period editor, which is built the
//! first time one of them needs it (the list shows sooner; a user who only looks never pays for it).
class TF_ApuracaoCusteio : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoCusteio(QWidget* parent = nullptr);
    ~TF_ApuracaoCusteio() override;

    QFrame* const Panel1;
    QLabel* const lblEmpresaMatriz;
    grid::LookupComboBox* const cmbEmpresaMatriz;
    db::Query* const Q_Empresa;
    db::DataSource* const DS_Empresa;
    grid::BandedTableView* const cxGridPrincipalDBBandedTableView1;
    //! Default (table views) and Default2 (banded views), applied by every costing window.
    grid::StyleRepository Main_StyleRepository;
    //! The notices of this window in the three languages.
    ui::LanguageTable siLang_F_ApuracaoCusteio;

    //! Shows the window: modelessly at once, or modally after checking that the server's clock is
    //! within three hours of the workstation's.
    void Exibe(bool modal);
    //! Whether a server time and a local time differ by more than three hours (0.125 day).
    static bool RelogiosDivergem(const QDateTime& server, const QDateTime& local);

    //! The period editor (F_ApuracaoCusteioDetalhe), built on the first call (new, change, delete,
    //! a double click); the window keeps it until it goes.
    TF_ApuracaoCusteioDetalhe& periodEditor();
    //! The period editor when it has been built; null before.
    TF_ApuracaoCusteioDetalhe* builtPeriodEditor() const;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void B_LocalizaClick(QObject* Sender) override;
    void B_NovoClick(QObject* Sender) override;
    void B_AlteraClick(QObject* Sender) override;
    void B_ExcluiClick(QObject* Sender) override;
    virtual void cmbEmpresaMatrizCloseUp(QObject* Sender);
    virtual void cxGridPrincipalDBBandedTableView1DblClick(QObject* Sender);
    virtual void MainTableAfterInsert(db::Query& DataSet);
    virtual void MainTableBeforePost(db::Query& DataSet);
    virtual void MainTableBeforeDelete(db::Query& DataSet);

private:
    //! Whether another period of the record's company shares a day with it; shows the warning when
    //! one does.
    bool ExisteApuracaoNoPeriodo(db::Query& DataSet);
    //! Warns that a closed period must be reopened before it is deleted.
    void avisaPeriodoFechado();
    void buildGrid();
    void addTranslations();

    QPointer<TF_ApuracaoCusteioDetalhe> m_periodEditor;
};

//! The list window of the latest Ex_F_ApuracaoCusteio call.
extern QPointer<TF_ApuracaoCusteio> F_ApuracaoCusteio;

} // namespace korva
