/*
 * Cuts statement text into parts that can be replaced separately, either at marker lines or at the
 * first keywords found. The constructor's three runs of lines join back into the original text as
 * long as none is replaced.
 */
#include "StatementSections.h"

namespace korva::db {

namespace {

// Index of the last line, other than the first, that holds the marker; 0 when none does.
qsizetype lastLineWith(const QStringList& lines, const QString& marker) {
    for (qsizetype i = lines.size() - 1; i > 0; --i) {
        if (lines.at(i).contains(marker))
            return i;
    }
    return 0;
}

QString withoutFinalBreak(QString text) {
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace

StatementSections::StatementSections(const QStringList& lines) {
    const qsizetype orderBy = lastLineWith(lines, orderByMarker());
    const qsizetype end = orderBy == 0 ? lines.size() : orderBy;
    // A WHERE marker inside the ordering section belongs to that section.
    const qsizetype where = lastLineWith(lines, whereMarker());
    // If the last WHERE marker falls in the ordering section, the filter is empty and an earlier
    // WHERE marker stays in the base.
    const qsizetype filterStart = where == 0 || where >= end ? end : where;
    m_base = lines.mid(0, filterStart);
    m_filter = lines.mid(filterStart, end - filterStart);
    m_ordering = lines.mid(end);
}

StatementSections::Keywords StatementSections::atKeywords(const QString& text) {
    static const QString Where = QStringLiteral("where");
    static const QString OrderBy = QStringLiteral("order by");
    const QString lower = text.toLower();
    const qsizetype pw = lower.indexOf(Where);
    const qsizetype po = lower.indexOf(OrderBy);

    // Without either keyword the head is the whole text, final break included.
    Keywords cut{text, {}, {}};
    if (pw >= 0 && po < 0) {
        // The extra 1 skips the blank or line break after the keyword.
        cut.where = withoutFinalBreak(text.mid(pw + Where.size() + 1));
        cut.head = text.left(pw);
    } else if (pw < 0 && po >= 0) {
        cut.ordering = withoutFinalBreak(text.mid(po + OrderBy.size() + 1));
        cut.head = text.left(po);
    } else if (pw >= 0 && po >= 0) {
        const qsizetype start = pw + Where.size() + 1;
        // "from t\nwhere a=1\norder by a\n" gives head "from t\n", where "a=1\n" and ordering "a".
        // The test avoids a negative length, as mid takes -1 for the rest of the text.
        cut.where = po > start ? text.mid(start, po - start) : QString();
        cut.ordering = withoutFinalBreak(text.mid(po + OrderBy.size() + 1));
        cut.head = text.left(pw);
    }
    return cut;
}

} // namespace korva::db
