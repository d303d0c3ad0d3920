/*
 * Finds parameters and statement ends in SQL text with one shared scanner. The scanner steps over
 * quoted text and comments and hands each remaining position to a callback, which answers with the
 * position to go on from; the two public methods differ only in that callback.
 */
#include "SqlText.h"

namespace korva::db {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Calls onCode(position) for every character outside literals, identifiers and comments.
template <typename OnCode> void scan(const QString& text, OnCode onCode) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside stays inside.
            ++i;
            // In 'it''s' the pair in the middle is skipped as a unit and the last quote ends the
            // literal. An unclosed quote runs to the end of the text.
            while (i < n) {
                if (text.at(i) == c) {
                    if (i + 1 < n && text.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
            while (i < n && text.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            // The callback must return a position beyond i, or the loop would not end.
            i = onCode(i);
        }
    }
}

} // namespace

QStringList SqlText::parameterNames(const QString& text) {
    QStringList names;
    scan(text, [&](qsizetype i) -> qsizetype {
        if (text.at(i) != QLatin1Char(':'))
            return i + 1;
        // "::" and "a:b" are not parameters; ":=" is PL/SQL assignment.
        const bool afterName = i > 0 && (isNameChar(text.at(i - 1)) || text.at(i - 1) == QLatin1Char(':'));
        qsizetype j = i + 1;
        while (j < text.size() && isNameChar(text.at(j)))
            ++j;
        // For ":ID + :id" only ID is kept, since names are compared without case. In "a:B" the
        // name is rejected but still stepped over as a whole by the return below.
        if (!afterName && j > i + 1) {
            const QString name = text.mid(i + 1, j - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                names.append(name);
        }
        return j > i + 1 ? j : i + 1;
    });
    return names;
}

QStringList SqlText::splitStatements(const QString& text) {
    QStringList statements;
    qsizetype start = 0;
    scan(text, [&](qsizetype i) -> qsizetype {
        if (text.at(i) == QLatin1Char(';')) {
            statements.append(text.mid(start, i - start).trimmed());
            start = i + 1;
        }
        return i + 1;
    });
    // The text after the last semicolon is a statement too; when the script ends in a semicolon
    // this piece is empty and is dropped below.
    statements.append(text.mid(start).trimmed());
    statements.removeAll(QString());
    return statements;
}

} // namespace korva::db
