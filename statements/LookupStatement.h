#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace korva::search {

//! The case option of a lookup search: which form of the word is compared with which form of the
//! column.
enum class CaseOption {
    Maiusculas, //!< the word upper-cased against Upper(column)
    Minusculas, //!< the word lower-cased against Lower(column)
    Identico    //!< the word as typed against the column
};

//! The statement texts of the lookup dialogs: the caller's statement wrapped as a derived table
//! between the marker lines, the WHERE line of a search, the ORDER BY line of a title click and the
//! state line of the multi-selection dialog. Column names are written only as quoted identifiers,
//! the typed word only as the body of a string literal with its quotes doubled.
//!
//! @code
//! QStringList lines = LookupStatement::wrapped(sql, QStringLiteral("NOME"));
//! lines = LookupStatement::withSearch(lines,
//!     LookupStatement::whereLine("NOME", "Iniciado", word, CaseOption::Maiusculas));
//! @endcode
class LookupStatement {
public:
    //! The operator list of TF_PesquisaGlobal5 and TF_PesquisaGlobal5Report.
    static const QStringList& operators5();
    //! The operator list of TF_PesquisaGlobal2.
    static const QStringList& operators2();

    //! "SELECT * FROM (", the statement, ")", the two markers and, with an order field,
    //! "ORDER BY" and the field quoted.
    static QStringList wrapped(const QString& sql, const QString& orderField = {});
    //! The multi-selection dialog's wrapping: "SELECT T.*  FROM (", the statement, ") T ", the markers.
    static QStringList reportWrapped(const QString& sql);

    //! The predicate for an operator of the lists and a word: a LIKE pattern or a comparison, the
    //! word trimmed and written as a string literal. Throws db::DataSetError for any other operator.
    static QString Predicado(const QString& operador, const QString& valor);
    //! "WHERE " + the column expression of the case option + " " + the predicate.
    static QString whereLine(const QString& fieldName, const QString& operador, const QString& word,
                             CaseOption option);
    //! The lines with the old WHERE section (marker and line) replaced by the marker and whereLine.
    static QStringList withSearch(const QStringList& lines, const QString& whereLine);
    //! The lines with the ordering section replaced: ascending by the field.
    static QStringList withOrder(const QStringList& lines, const QString& fieldName);

    //! The state line of the multi-selection dialog: the flag column = 1 for active rows only, = 0
    //! for inactive only, an empty line for both; nothing when neither is chosen (no search then).
    static std::optional<QString> stateLine(const QString& activeField, bool ativos, bool inativos);
    //! The active-flag column: the caller's, else "ATIVO" when the statement holds those letters.
    static QString activeField(const QString& given, const QString& sql);
};

} // namespace korva::search
