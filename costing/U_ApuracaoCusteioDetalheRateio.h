#pragma once

#include "framework/C_Form5.h"
#include "platform/grid/StyleRepository.h"
#include "platform/ui/LanguageTable.h"

namespace korva::db {
class DataSource;
class Query;
} // namespace korva::db

namespace korva::grid {
class TableView;
}

namespace korva {

//! The cost movements behind one row of the editor's result views: all movements of an
//! apportionment group, or the movements of a cost object outside the groups. The opener binds
//! Q_ApuracaoMovimento's parameters, opens it, sets the caption and shows the window modally; a
//! new window serves each drill-down.
class TF_ApuracaoCusteioDetalheRateio : public TF_Single_Form5 {
    Q_OBJECT
public:
    //! sheets: the list window's style sheets, whose Default the grid takes.
    TF_ApuracaoCusteioDetalheRateio(QWidget* owner, grid::StyleRepository sheets);
    ~TF_ApuracaoCusteioDetalheRateio() override;

    db::Query* const Q_ApuracaoMovimento;
    db::DataSource* const DS_ApuracaoMovimento;
    grid::TableView* const cxGridApuracaoMovimentoDBTV;

    //! The window's texts in the three languages.
    ui::LanguageTable siLang_F_ApuracaoCusteioDetalheRateio;

    //! The caption for the movements of an apportionment group, or of a cost object, with the
    //! row's description, in the active language.
    QString TituloGrupoRateio(const QString& description) const;
    QString TituloObjetoCusto(const QString& description) const;

    void FormCreate(QObject* Sender) override;
    virtual void Q_ApuracaoMovimentoAfterOpen(db::Query& DataSet);

private:
    void addTranslations();

    const grid::StyleRepository m_sheets;
};

} // namespace korva
