#pragma once

#include "ColumnSet.h"
#include "GridExport.h"
#include "GridExportCell.h"
#include "SummaryTotal.h"
#include "platform/db/Query.h"

#include <QPointer>
#include <functional>
#include <vector>

namespace korva::grid {

class SpreadsheetWriter;

//! What a grid shows, for writing it to a spreadsheet: the columns it shows in the order it shows
//! them, with their captions and bands, every row of its query as cells of their kinds (numbers,
//! dates, texts) in the fields' display formats, and the footer sums. Rows are read from the query
//! one at a time, fetching as they are reached, and handed on: nothing is copied beside the query.
//!
//! @code
//! GridExportSource source(&query, columnSet, {0, 2, 1}, true);
//! const auto writer = SpreadsheetWriters::create(SpreadsheetWriter::Kind::Xlsx, path);
//! source.writeTo(*writer);
//! @endcode
class KORVA_GRID_EXPORT GridExportSource {
public:
    //! shownColumns: indices in columns of the columns the grid shows, in the order it shows them.
    //! withFooter: the grid shows its footer row (written only when a shown column has a summary).
    GridExportSource(db::Query* query, const ColumnSet& columns, std::vector<int> shownColumns,
                     bool withFooter);

    const std::vector<ExportColumn>& columns() const { return m_exportColumns; }
    //! Runs of shown columns under the same band, in view order; empty for a grid without bands.
    const std::vector<ExportBand>& bands() const { return m_bands; }
    bool hasFooter() const { return m_withFooter; }

    //! Hands every row of the query, from the first, to write; the cells are valid during the call.
    //! Totals the footer on the way.
    void forEachRow(const std::function<void(const std::vector<ExportCell>&)>& write);
    //! The footer cells: the summaries of the rows forEachRow went through, empty cells under the
    //! columns without one.
    std::vector<ExportCell> footer() const;

    //! Writes the header, every row and the footer, and completes the file.
    void writeTo(SpreadsheetWriter& writer);

private:
    void resolveFields();
    ExportCell cellOf(const QVariant& value, int field) const;

    QPointer<db::Query> m_query;
    std::vector<GridColumn> m_shown;
    std::vector<ExportColumn> m_exportColumns;
    std::vector<ExportBand> m_bands;
    std::vector<int> m_fields;
    std::vector<SummaryTotal> m_totals;
    bool m_withFooter = false;
};

} // namespace korva::grid
