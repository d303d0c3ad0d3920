/*
 * Builds the controls of a one-line field search and turns their state into a condition line. The
 * five parts share one deferred contents object and are filled by build, which also keeps the
 * caller's word box for whereLine to read later. whereLine combines field, operator, word and case
 * option and leaves the wording to LookupStatement.
 */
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

FieldSearchControls::FieldSearchControls(ui::DeferredContents& contents)
    : ComboBox1(contents)
    , ComboBox2(contents)
    , rbMaiusculas(contents)
    , rbMinusculas(contents)
    , rbIdentico(contents) {}

void FieldSearchControls::build(QFrame* panel, QHBoxLayout* row, QLineEdit* word,
                                const QStringList& operators, ui::LanguageTable& texts) {
    QComboBox* const fields = ComboBox1.set(named(new QComboBox(panel), QStringLiteral("ComboBox1")));
    QComboBox* const operatorList = ComboBox2.set(named(new QComboBox(panel), QStringLiteral("ComboBox2")));
    QRadioButton* const upper = rbMaiusculas.set(
        named(new QRadioButton(QStringLiteral("&Maiúsculas"), panel), QStringLiteral("rbMaiusculas")));
    QRadioButton* const lower = rbMinusculas.set(
        named(new QRadioButton(QStringLiteral("Mi&núsculas"), panel), QStringLiteral("rbMinusculas")));
    QRadioButton* const same = rbIdentico.set(
        named(new QRadioButton(QStringLiteral("&Idêntico"), panel), QStringLiteral("rbIdentico")));
    m_word = word;
    fillOperators(operatorList, operators, texts);
    // Radio buttons with the same parent exclude each other, so checking this one sets the
    // starting choice for all three.
    upper->setChecked(true);
    row->addWidget(fields);
    row->addWidget(operatorList);
    // Only the word box has a stretch factor, so it takes the spare width of the row.
    row->addWidget(word, 1);
    row->addWidget(upper);
    row->addWidget(lower);
    row->addWidget(same);
}

CaseOption FieldSearchControls::caseOption() const {
    if (rbMinusculas->isChecked())
        return CaseOption::Minusculas;
    if (rbIdentico->isChecked())
        return CaseOption::Identico;
    // Upper case is also the answer when no button is checked.
    return CaseOption::Maiusculas;
}

QString FieldSearchControls::whereLine() const {
    // The field list first: reading it builds the controls, the word box's pointer with them.
    const QString field = ComboBox1->currentText();
    // C++ does not fix the order in which arguments are evaluated, so reading the field inside
    // this call could let m_word be used before it is set.
    return LookupStatement::whereLine(field, currentOperator(ComboBox2), m_word->text(), caseOption());
}

} // namespace korva::search
