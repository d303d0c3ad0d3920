#pragma once

#include "platform/ui/DeferredContents.h"
#include "platform/ui/LanguageTable.h"
#include "statements/LookupStatement.h"

#include <QStringList>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QRadioButton;

namespace korva::search {

//! The controls of a search by field and word, shared by the lookup dialogs that search that way
//! (TF_PesquisaGlobal2, TF_PesquisaGlobal5 and TF_PesquisaGlobal5Report): the field list, the
//! operator list and the case options, laid out around the word box of the search panel, and the
//! WHERE line they make with the typed word.
class FieldSearchControls {
public:
    //! The operators' names are translated in the dialog's table; the statement is composed with
    //! the operator each item stands for, whatever language it shows.
    //! The controls are made by build(), with the dialog's other controls (contents).
    explicit FieldSearchControls(ui::DeferredContents& contents);

    ui::DeferredPart<QComboBox> ComboBox1;
    ui::DeferredPart<QComboBox> ComboBox2;
    ui::DeferredPart<QRadioButton> rbMaiusculas;
    ui::DeferredPart<QRadioButton> rbMinusculas;
    ui::DeferredPart<QRadioButton> rbIdentico;

    CaseOption caseOption() const;
    //! "WHERE " + the chosen field under the case option + the predicate of the operator and word.
    QString whereLine() const;

protected:
    //! Makes the controls in the search panel's row around the word box.
    void build(QFrame* panel, QHBoxLayout* row, QLineEdit* word, const QStringList& operators,
               ui::LanguageTable& texts);

private:
    QLineEdit* m_word = nullptr;
};

} // namespace korva::search
