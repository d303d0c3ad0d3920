#pragma once

#include "WordSearchDialog.h"

namespace korva {

//! The shared lookup dialog that picks one row of a caller's statement: the statement runs wrapped
//! as a derived table, optionally ordered by OrderField; a search narrows it by a word, and a search
//! that finds exactly one row confirms at once. ROWID is hidden from the user and still returned.
//!
//! @code
//! const QVariant codigo = F_PesquisaGlobal5->Open("SELECT CODIGO, NOME FROM T", 1, 2, 1,
//!                                                  pgStyle::pgWordSearch, "NOME");
//! if (!codigo.isNull()) use(codigo);
//! @endcode
class TF_PesquisaGlobal5 : public search::WordSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr, ui::Contents contents = ui::Contents::Now);

    //! The value of column ResultField (1-based, ROWID counted) of the row confirmed; Null when the
    //! user cancelled. One text serves both servers when SQL is a plain string.
    QVariant Open(const db::Statement& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField);
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField);
};

extern QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;

} // namespace korva
