#pragma once

#include "GridColumn.h"
#include "GridExport.h"
#include "platform/db/Query.h"

#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

namespace korva::grid {

//! The footer texts of a view's columns. A sum or count covers every row of the result, so the
//! first text asked for reads the rows the query has not fetched yet. Results are kept until the
//! rows change (invalidate()).
class KORVA_GRID_EXPORT FooterSummaries {
public:
    void setQuery(db::Query* query);
    void setColumns(const std::vector<GridColumn>& columns);
    void invalidate() { m_texts.reset(); }

    //! The footer text of a column; empty for a column without a summary or a closed query.
    QString text(int column);
    bool hasSummaries() const;

    //! A summary's text: the value through the display format, with the workstation's separators.
    static QString format(SummaryKind kind, double value, const QString& displayFormat);

private:
    void compute();

    QPointer<db::Query> m_query;
    std::vector<GridColumn> m_columns;
    std::optional<std::vector<QString>> m_texts;
};

} // namespace korva::grid
