#pragma once

#include "statements/TitleSort.h"

#include <QString>

namespace korva::db {
class Query;
}

namespace korva::grid {
class TableView;
}

namespace korva::framework {

//! What a click on a grid's column title works on: the query the grid shows and the field of the
//! clicked column. The record list and the record detail both sort by it.
class TitleClick {
public:
    //! The data set of the grid's data source, else the query it shows; an error when it shows none.
    static db::Query& queryOf(const grid::TableView& view);
    //! The field of the grid's column; an error for a column the grid does not have.
    static QString fieldOf(const grid::TableView& view, int column);
    //! Gives the query its statement rewritten by TitleSort and opens it again, under the busy
    //! cursor; the rows come back in the new order. After a failed open the query keeps the new text
    //! and stays closed.
    static void reorder(db::Query& query, const QString& orderByLine, grid::TitleSort::WhereRule rule);
    //! Orders the grid's query by the clicked column's field, ascending.
    static void sortAscending(const grid::TableView& view, int column, grid::TitleSort::WhereRule rule);
};

} // namespace korva::framework
