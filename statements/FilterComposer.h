#pragma once

#include "platform/db/FieldKind.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace korva::search {

//! One selection criterion of the filter builder, as the criteria rows hold it.
struct FilterCriterion {
    QString conector; //!< "E" or "OU"; not used on the first criterion
    QString campo;    //!< a field of the list query
    QString operador; //!< one of FilterComposer::operatorNames()
    QString valor1;
    QString valor2; //!< "ENTRE" only
};

//! A field of the list query that criteria may name, with the kind of its values.
struct FilterField {
    QString name;
    db::FieldKind kind;
};

//! Composes filter criteria into the filter section of a list statement. Column names are only
//! those of the list query, written as quoted identifiers; values are literals of the column's kind
//! (text quoted with quotes doubled, dates through TO_DATE, numbers only when they are plain
//! numbers), so no typed text changes what the statement does.
//!
//! @code
//! const FilterComposer composer({{"CODIGO_EMPRESA", db::FieldKind::Number}});
//! const auto split = FilterComposer::split(query.sql());
//! const auto result = composer.filterSection({{"", "CODIGO_EMPRESA", "IGUAL", "1", ""}});
//! // split.base + result.lines + split.ordering is the new statement
//! @endcode
class FilterComposer {
public:
    enum class Outcome {
        Composed,         //!< lines hold the filter section
        InvalidCriterion, //!< a criterion does not suit its column: the check fails
        InvalidDate       //!< a value of a date column is no date: the user is told, the action ends
    };
    struct Result {
        Outcome outcome = Outcome::Composed;
        //! "/* Clausula WHERE */", "WHERE " and one line per criterion; empty without criteria.
        QStringList lines;
    };
    //! The list statement without its old filter section, and its ordering section set aside.
    struct Split {
        QStringList base;
        QStringList ordering;
    };

    explicit FilterComposer(std::vector<FilterField> fields);

    //! The twelve operators, in alphabetical order as the operator list shows them.
    static const QStringList& operatorNames();
    static QString invalidDateMessage();
    static QString invalidCriterionMessage();

    //! Moves the ordering section (from the ORDER BY marker to the end) aside and drops the filter
    //! section (from the WHERE marker to the end of what is left).
    static Split split(const QStringList& lines);
    //! The statement the check runs: the composed lines and an always-false condition.
    static QStringList checkLines(const QStringList& composed, bool anyCriterion);

    Result filterSection(const std::vector<FilterCriterion>& criteria) const;

private:
    enum class Value { Ok, Invalid, InvalidDate };
    Value valueText(db::FieldKind kind, const QString& text, QString& written) const;
    Value criterionLine(const FilterCriterion& criterion, bool first, QString& line) const;

    std::vector<FilterField> m_fields;
};

} // namespace korva::search
