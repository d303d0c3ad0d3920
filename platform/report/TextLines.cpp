/*
 * Fits text to a width in two ways: Qt's text layout breaks it into lines at words, or a binary
 * search cuts it to one line.
 */
#include "TextLines.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace korva::report {

QStringList TextLines::wrapLines(const QString& text, const QFont& font, double width) {
    QStringList lines;
    QString normalized = text;
    // The pair is replaced first; the other way round, each "\r\n" would become two line breaks.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normalized.isEmpty())
        return lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    for (const QString& paragraph : normalized.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // Trimming drops the space at which the line was broken, and any indentation too.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

QString TextLines::fitLine(const QString& text, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Rounding up keeps the search moving: with low 3 and high 4 it tries 4, whereas rounding
        // down would try 3 again without end.
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return text.left(low);
}

} // namespace korva::report
