#include "SortToggle.h"

#include "platform/db/SqlQuoting.h"

namespace korva::search {

namespace {

QString withoutFinalBreak(QString text) {
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace

QString SortToggle::sorted(const QString& text, const QString& fieldName) {
    static const QString Where = QStringLiteral("where");
    static const QString OrderBy = QStringLiteral("order by");
    const QString lower = text.toLower();
    // Occurrences inside longer words count, as in the statements this dialog was written for.
    const qsizetype pw = lower.indexOf(Where);
    const qsizetype po = lower.indexOf(OrderBy);

    QString head = text;
    QString wherePart;
    QString orderPart;
    if (pw >= 0 && po < 0) {
        wherePart = withoutFinalBreak(text.mid(pw + Where.size() + 1));
        head = text.left(pw);
    } else if (pw < 0 && po >= 0) {
        orderPart = withoutFinalBreak(text.mid(po + OrderBy.size() + 1));
        head = text.left(po);
    } else if (pw >= 0 && po >= 0) {
        const qsizetype start = pw + Where.size() + 1;
        wherePart = po > start ? text.mid(start, po - start) : QString();
        orderPart = withoutFinalBreak(text.mid(po + OrderBy.size() + 1));
        head = text.left(pw);
    }

    QString result = head;
    if (!wherePart.isEmpty())
        result += QStringLiteral(" where ") + wherePart.trimmed();

    const QString q = db::SqlQuoting::identifier(fieldName);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    // The caller's own ordering by the same column, with no direction, is ascending already: the
    // click turns it to descending instead of dropping the ordering.
    const bool isAscending =
        text.contains(QStringLiteral(" order by ") + q + ascending) || orderPart.trimmed() == q;
    result += QStringLiteral(" order by ") + q +
              (isAscending ? QStringLiteral(" DESC /* ORDER DESC */") : ascending);
    return result;
}

} // namespace korva::search
