#include "FieldSearchControls.h"

#include "SearchTexts.h"
#include "platform/ui/FormHelpers.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace korva::search {

using ui::named;

FieldSearchControls::FieldSearchControls(QFrame* panel, QHBoxLayout* row, QLineEdit* word,
                                         const QStringList& operators, ui::LanguageTable& texts)
    : ComboBox1(named(new QComboBox(panel), QStringLiteral("ComboBox1")))
    , ComboBox2(named(new QComboBox(panel), QStringLiteral("ComboBox2")))
    , rbMaiusculas(
          named(new QRadioButton(QStringLiteral("&Maiúsculas"), panel), QStringLiteral("rbMaiusculas")))
    , rbMinusculas(
          named(new QRadioButton(QStringLiteral("Mi&núsculas"), panel), QStringLiteral("rbMinusculas")))
    , rbIdentico(named(new QRadioButton(QStringLiteral("&Idêntico"), panel), QStringLiteral("rbIdentico")))
    , m_word(word) {
    fillOperators(ComboBox2, operators, texts);
    rbMaiusculas->setChecked(true);
    row->addWidget(ComboBox1);
    row->addWidget(ComboBox2);
    row->addWidget(word, 1);
    row->addWidget(rbMaiusculas);
    row->addWidget(rbMinusculas);
    row->addWidget(rbIdentico);
}

CaseOption FieldSearchControls::caseOption() const {
    if (rbMinusculas->isChecked())
        return CaseOption::Minusculas;
    if (rbIdentico->isChecked())
        return CaseOption::Identico;
    return CaseOption::Maiusculas;
}

QString FieldSearchControls::whereLine() const {
    return LookupStatement::whereLine(ComboBox1->currentText(), currentOperator(ComboBox2), m_word->text(),
                                      caseOption());
}

} // namespace korva::search
