#pragma once

#include "WordSearchDialog.h"

namespace korva {

//! The shared lookup dialog that picks one row of a caller's statement: TF_PesquisaGlobal5 without
//! the initial ordering, the single-row shortcut and the hiding of ROWID, with its search button in
//! the search panel and its own order of operators.
class TF_PesquisaGlobal2 : public search::WordSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr, ui::Contents contents = ui::Contents::Now)
        : WordSearchDialog(Variant::Global2, parent, contents) {}

    //! The value of column ResultField (1-based) of the row confirmed; Null when the user cancelled.
    QVariant Open(const db::Statement& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style) {
        return openWith(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
    }
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style) {
        return Open(db::Statement(QStringList{SQL}), ResultField, DefaultField, DefaultOperator, Style);
    }
};

extern QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;

} // namespace korva
