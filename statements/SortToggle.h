#pragma once

#include <QString>

namespace korva::search {

//! The text surgery of a title click in TF_PesquisaGlobal, whose statement is the caller's own
//! text: the ordering after the first "order by" is replaced by the clicked column, ascending on
//! the first click and alternating with descending on the next clicks of the same title.
//!
//! @code
//! const QString next = SortToggle::sorted(query.sql().join('\n') + '\n', "NOME");
//! @endcode
class SortToggle {
public:
    //! text is the statement with every line ending in a line break.
    static QString sorted(const QString& text, const QString& fieldName);
};

} // namespace korva::search
