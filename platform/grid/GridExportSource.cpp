/*
 * Turns a query's rows into typed cells and streams them to a writer, row by row. The constructor
 * copies the shown columns in their order and groups them into bands; m_shown, m_exportColumns,
 * m_fields and m_totals then run in parallel by export position, not by grid column index. The
 * totals build up while forEachRow() passes the rows on, so footer() has its results only after
 * that.
 */
#include "GridExportSource.h"

#include "SpreadsheetWriter.h"
#include "platform/db/Field.h"

#include <algorithm>

namespace korva::grid {

namespace {
// Rows read from the server per step while exporting.
constexpr int FetchStep = 1024;
} // namespace

GridExportSource::GridExportSource(db::Query* query, const ColumnSet& columns, std::vector<int> shownColumns,
                                   bool withFooter)
    : m_query(query) {
    int previousBand = -1;
    for (const int index : shownColumns) {
        if (index < 0 || index >= columns.count())
            continue;
        const GridColumn& column = columns.at(index);
        const int position = static_cast<int>(m_shown.size());
        m_shown.push_back(column);
        m_exportColumns.push_back({column.caption(), column.width()});
        m_totals.emplace_back(column.summaryKind());
        if (!columns.hasBands())
            continue;
        const int band = columns.bandOf(index);
        // Only neighbours share a band, so one split by moved columns appears more than once:
        // bands 0, 0, 1, 0 give runs starting at 0, 2 and 3 with 2, 1 and 1 columns. The test for
        // an empty list is needed because a first column without a band has -1, the same as the
        // starting value.
        if (band == previousBand && !m_bands.empty()) {
            ++m_bands.back().columnCount;
        } else {
            const QString caption =
                band >= 0 ? columns.bands()[static_cast<size_t>(band)].caption : QString();
            m_bands.push_back({caption, position, 1});
        }
        previousBand = band;
    }
    m_withFooter = withFooter && std::any_of(m_shown.begin(), m_shown.end(), [](const GridColumn& c) {
                       return c.summaryKind() != SummaryKind::None;
                   });
    resolveFields();
}

// Runs again in writeTo(), since the query may have been opened or changed after construction. A
// field left at -1 gives empty cells.
void GridExportSource::resolveFields() {
    m_fields.assign(m_shown.size(), -1);
    const db::Query* query = m_query;
    if (!query || !query->isActive())
        return;
    for (size_t c = 0; c < m_shown.size(); ++c)
        m_fields[c] = query->fieldIndex(m_shown[c].fieldName());
}

ExportCell GridExportSource::cellOf(const QVariant& value, int field) const {
    ExportCell cell;
    db::Query* query = m_query;
    if (!value.isValid() || field < 0 || !query)
        return cell;
    const db::Field& f = query->field(field);
    switch (f.kind()) {
    case db::FieldKind::Number:
        cell.kind = CellKind::Number;
        cell.number = value.toDouble();
        cell.format = f.displayFormat();
        break;
    case db::FieldKind::DateTime:
        cell.kind = CellKind::DateTime;
        cell.dateTime = value.toDateTime();
        cell.format = f.displayFormat();
        break;
    case db::FieldKind::Text:
    case db::FieldKind::LargeObject:
        cell.kind = CellKind::Text;
        cell.text = db::Field::plainText(value, f.kind());
        break;
    }
    return cell;
}

void GridExportSource::forEachRow(const std::function<void(const std::vector<ExportCell>&)>& write) {
    // Starting the totals afresh keeps a second pass from adding to the results of the first.
    for (size_t c = 0; c < m_totals.size(); ++c)
        m_totals[c] = SummaryTotal(m_shown[c].summaryKind());
    db::Query* query = m_query;
    if (!query || !query->isActive())
        return;
    // One vector is reused for every row, so the callback must copy whatever it needs after it
    // returns.
    std::vector<ExportCell> cells(m_shown.size());
    for (int row = 0;; ++row) {
        if (row >= query->fetchedCount()) {
            if (query->allFetched())
                break;
            query->fetchMore(FetchStep);
            // A fetch that brings no further row ends the loop here, before valueAt() is asked for
            // a row that is not there. With 1500 rows and none fetched yet, fetches happen at rows
            // 0 and 1024.
            if (row >= query->fetchedCount())
                break;
        }
        for (size_t c = 0; c < m_shown.size(); ++c) {
            const int field = m_fields[c];
            const QVariant value = field < 0 ? QVariant() : query->valueAt(row, field);
            cells[c] = cellOf(value, field);
            // The footer counts a row under a column without a field, as the grid's footer does.
            if (m_totals[c].kind() != SummaryKind::None)
                m_totals[c].add(field < 0 ? QVariant(0) : value);
        }
        write(cells);
    }
}

std::vector<ExportCell> GridExportSource::footer() const {
    std::vector<ExportCell> cells(m_shown.size());
    const db::Query* query = m_query;
    // A closed query shows an empty footer.
    if (!query || !query->isActive())
        return cells;
    for (size_t c = 0; c < m_shown.size(); ++c) {
        if (m_totals[c].kind() == SummaryKind::None)
            continue;
        // A count is written as a number too, shaped by its summary format.
        cells[c].kind = CellKind::Number;
        cells[c].number = m_totals[c].result();
        cells[c].format = m_shown[c].summaryFormat();
    }
    return cells;
}

void GridExportSource::writeTo(SpreadsheetWriter& writer) {
    // The fields must be resolved before the rows are read, and the footer must follow them
    // because it takes their totals. An exception on the way skips finish().
    resolveFields();
    writer.writeHeader(m_exportColumns, m_bands);
    forEachRow([&writer](const std::vector<ExportCell>& cells) { writer.writeRow(cells); });
    if (m_withFooter)
        writer.writeFooter(footer());
    writer.finish();
}

} // namespace korva::grid
