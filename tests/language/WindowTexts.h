#pragma once

#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QRegularExpression>
#include <QString>
#include <QWidget>
#include <map>
#include <set>
#include <vector>

namespace korva::test {

//! The user-visible texts of a window or a printed page, by where they show: the component's path of
//! object names and which of its texts ("title", "text", "tooltip", "tab 2", "column 3", "band 1",
//! "item 0"). Texts that show data (data-aware labels, lookup boxes, a grid's default columns named
//! after the query's fields) are not collected.
using Texts = std::map<QString, QString>;

//! Walks every widget of the window that shows when its page is shown -- neither it nor a parent
//! is hidden, pages of a tab widget count as shown -- and collects its texts: the window's title,
//! button, label and group box texts, tab texts, tool tips, the column and band captions of every
//! grid, and the items of combo boxes whose items are not data.
Texts windowTexts(QWidget* window);

//! The texts of the first page that come from the report's label items (design texts, not data
//! fields nor system data), with the report's title.
Texts pageTexts(const report::PageModel& model, const std::set<QString>& labelItems);
//! The names of a report's label items.
std::set<QString> labelItemsOf(const report::Report& report);

//! A text that may read the same in Portuguese and in another language, with the reason.
struct AllowedText {
    QRegularExpression pattern;
    const char* reason;
};

//! Checks a snapshot in another language against the Portuguese one: every text Portuguese shows is
//! shown there too, not empty, and differs from the Portuguese text unless it has no letters
//! (numbers, signs), names the product, or the allow-list for that language lets it.
void expectTranslated(const QString& what, const Texts& portuguese, const Texts& other, int language,
                      const std::vector<AllowedText>& allowed);

} // namespace korva::test
