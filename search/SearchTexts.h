#pragma once

#include "platform/ui/LanguageTable.h"

#include <QStringList>
#include <map>

class QComboBox;

namespace korva::search {

//! The texts the filter builder and the lookup dialogs share (tool bar, menus, search options,
//! selection buttons), in the three languages, added to a dialog's translation table. Entries for
//! components a dialog does not have are skipped by the table.
void addSearchDialogTranslations(ui::LanguageTable& table);
//! The caption of the lookup dialogs alone, for a dialog whose controls are not built yet.
void addSearchDialogTitle(ui::LanguageTable& table);

//! How the filter criteria's connector and operator values ("E", "IGUAL", ...) read in the three
//! languages; the criteria keep the Portuguese values, which the filter composer reads.
const std::map<QString, ui::LanguageTexts>& criterionValueTexts();

//! Fills a lookup's operator box: each item's data is the operator the statement is composed with,
//! its text the operator's name, translated in the table for the words ("Contendo", ...).
void fillOperators(QComboBox* box, const QStringList& operators, ui::LanguageTable& table);

//! The operator the box's current item stands for, whatever language it is shown in.
QString currentOperator(const QComboBox* box);

} // namespace korva::search
