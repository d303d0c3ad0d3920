#pragma once

#include "platform/ui/LanguageTable.h"
#include "platform/ui/ToolBarStrip.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QVariantList>

class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace korva::db {
class Query;
class UpdateSql;
} // namespace korva::db

namespace korva {

namespace search {
class CriteriaGrid;
}

//! The filter builder behind "&Filtro" of the record lists. The user lists selection criteria (a
//! connector, a column of the list query, an operator and one or two values); on "&OK" they are
//! composed into the filter section of the list query's statement, checked on the server without
//! fetching a row and, when valid, the list query runs again with them. Created for one use by the
//! list window, which copies its kept criteria into Q_Criterio before Filtro and back after it when
//! OK is true.
//!
//! @code
//! TF_FiltroGlobal2 dialog(this);
//! TF_EntryGrid5::CopiaRegistros(*Q_Criterio_Filtro2, *dialog.Q_Criterio);
//! dialog.Filtro(*MainTable);
//! if (dialog.OK) TF_EntryGrid5::CopiaRegistros(*dialog.Q_Criterio, *Q_Criterio_Filtro2);
//! @endcode
class TF_FiltroGlobal2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget* parent = nullptr);
    ~TF_FiltroGlobal2() override;

private:
    const ui::ToolBarStrip m_strip;

public:
    QToolButton* const B_OK;
    QToolButton* const B_Cancela;
    QLabel* const Label1;
    QLabel* const lblCampo;
    QLabel* const lblOperador;
    QLabel* const lblValor;
    QFrame* const DBNavigator1;
    QToolButton* const nbInsert;
    QToolButton* const nbDelete;
    search::CriteriaGrid* const DBCtrlGrid1;
    db::Query* const Q_Criterio;
    db::UpdateSql* const Upd_Criterio;
    //! The dialog's texts in the three languages.
    ui::LanguageTable siLang_F_FiltroGlobal2;

    //! True when Filtro gave the list query a new statement.
    bool OK = false;
    //! True when the user confirmed the criteria with "&OK", whether or not they were applied: a
    //! refused set is kept by the list for the next opening, so that the user can correct it.
    bool Confirmado = false;

    //! The captions under which the column list shows the list query's fields (field name,
    //! upper-cased, to caption); a field without one shows its name. Set before Filtro.
    void setFieldCaptions(const QHash<QString, QString>& captions) { m_fieldCaptions = captions; }

    //! Shows the dialog modally over the list query's columns and, on "&OK", applies the criteria.
    //! An invalid date ends with korva::db::Abort after its message.
    void Filtro(db::Query& MTable);

    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void nbInsertClick(QObject* Sender);
    void nbDeleteClick(QObject* Sender);
    void Q_CriterioAfterInsert(db::Query& DataSet);

private:
    void alignHeadings();

    QHash<QString, QString> m_fieldCaptions;
    QHBoxLayout* const m_headings;
    QVariantList ParametersValues;
    QString CampoDefault;
};

} // namespace korva
