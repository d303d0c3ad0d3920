/*
 * Searches backwards, so the last marker wins when a nested statement brings its own.
 */
#include "StatementSections.h"

namespace korva::search {

qsizetype StatementSections::lastLineWith(const QStringList& lines, const QString& marker) {
    for (qsizetype i = lines.size() - 1; i > 0; --i) {
        if (lines.at(i).contains(marker))
            return i;
    }
    return 0;
}

} // namespace korva::search
