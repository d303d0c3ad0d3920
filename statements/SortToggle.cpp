#include "SortToggle.h"

#include "platform/db/SqlQuoting.h"
#include "platform/db/StatementSections.h"

namespace korva::search {

QString SortToggle::sorted(const QString& text, const QString& fieldName) {
    // Occurrences inside longer words count, as in the statements this dialog was written for.
    const db::StatementSections::Keywords cut = db::StatementSections::atKeywords(text);
    QString result = cut.head;
    if (!cut.where.isEmpty())
        result += QStringLiteral(" where ") + cut.where.trimmed();

    const QString q = db::SqlQuoting::identifier(fieldName);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    // The caller's own ordering by the same column, with no direction, is ascending already: the
    // click turns it to descending instead of dropping the ordering.
    const bool isAscending =
        text.contains(QStringLiteral(" order by ") + q + ascending) || cut.ordering.trimmed() == q;
    result += QStringLiteral(" order by ") + q +
              (isAscending ? QStringLiteral(" DESC /* ORDER DESC */") : ascending);
    return result;
}

} // namespace korva::search
