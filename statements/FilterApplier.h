#pragma once

#include "FilterComposer.h"
#include "platform/db/Statement.h"

#include <QVariantList>
#include <vector>

namespace korva::db {
class Query;
} // namespace korva::db

namespace korva::search {

//! Applies filter criteria to a list query: composes its statement in both dialects, checks the
//! Oracle or stand-in text on the server under an always-false condition (parse and plan, no row
//! fetched), and only when the check passes gives the list query the new statement and runs it
//! again with its parameters back by position. The list query is untouched otherwise.
//!
//! @code
//! if (FilterApplier::apply(*MainTable, criteria) == FilterApplier::Result::CheckFailed)
//!     MessageService::instance().error(FilterComposer::invalidCriterionMessage());
//! @endcode
class FilterApplier {
public:
    enum class Result { Applied, CheckFailed, InvalidDate };
    //! The two statements a composed filter section gives a list statement, in both dialects.
    struct Composition {
        db::Statement check;    //!< the filtered text under an always-false condition, no ordering
        db::Statement filtered; //!< the filtered text with the list's ordering back
    };

    //! The list query's fields as the filter may name them (the query is opened if it is not).
    static std::vector<FilterField> fieldsOf(db::Query& list);
    //! The values of the list query's parameters, by position.
    static QVariantList parameterValues(db::Query& list);

    //! The statements of a filter section (composed, not refused) on the list statement current.
    static Composition compose(const db::Statement& current, const QStringList& filterLines,
                               bool anyCriterion);

    static Result apply(db::Query& list, const std::vector<FilterCriterion>& criteria,
                        const QVariantList& parameters);

private:
    //! Opens the statement with the parameters by position under the database of the list; false
    //! on any error.
    static bool check(const db::Query& list, const db::Statement& statement, const QVariantList& parameters);
};

} // namespace korva::search
