#pragma once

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
    FieldSearchControls(QFrame* panel, QHBoxLayout* row, QLineEdit* word, const QStringList& operators,
                        ui::LanguageTable& texts);

    QComboBox* const ComboBox1;
    QComboBox* const ComboBox2;
    QRadioButton* const rbMaiusculas;
    QRadioButton* const rbMinusculas;
    QRadioButton* const rbIdentico;

    CaseOption caseOption() const;
    //! "WHERE " + the chosen field under the case option + the predicate of the operator and word.
    QString whereLine() const;

private:
    QLineEdit* const m_word;
};

} // namespace korva::search
