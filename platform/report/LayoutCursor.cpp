/*
 * Turns a report's bands and dataset into finished pages, one at a time on demand. Construction
 * runs the report's before-print handler, counts the records and prepares the bands; next then
 * steps the Layouter until a page waits in its queue. The page header and column header open a
 * page, the records follow downwards at m_y, and the footer closes it at a fixed height.
 * Multi-line text that does not fit is split between lines and carried on, so one record can
 * complete several pages. All that is placed becomes a PageElement of the current page.
 */
#include "LayoutCursor.h"

#include "Report.h"
#include "TextLines.h"
#include "platform/db/Field.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace korva::report {

namespace {

//! A design item with what the layout needs of it again and again: its font's metrics and the
//! dataset's field.
struct PreparedItem {
    // Points to an item the band owns, so the band must keep its items while pages are laid out.
    const ReportItem* item;
    QFontMetricsF metrics;
    // Below 0 when the item shows no field or no dataset is open; fieldText then gives an empty
    // text.
    int field;
    // The width of the font's widest character, with which fitText spares short texts the
    // measuring.
    double maxCharWidth;
};

struct PreparedBand {
    // Null when the report lacks the band or it is disabled; tested before the band is placed.
    ReportBand* band = nullptr;
    std::vector<PreparedItem> items;
};

} // namespace

//! The layout's state between two pages: where the page being laid out stands and which record
//! comes next.
class LayoutCursor::Layouter {
public:
    Layouter(Report& report, const QDateTime& issued)
        : m_report(report)
        , m_area(report.pageSetup().printableRectPx())
        , m_bandWidth(report.bandWidth())
        , m_issued(issued.isValid() ? issued : QDateTime::currentDateTime())
        , m_query(report.dataSet()) {
        // Runs before the records are counted and the bands prepared, so the handler can still
        // open the dataset or switch bands and items on and off.
        if (m_report.beforePrint)
            m_report.beforePrint(m_report);
        m_rows = m_query && m_query->isActive() ? m_query->recordCount() : 0;
        // With nothing to print the first call of next already returns none. With printIfEmpty
        // set, a single page with headers and footer comes out.
        if (m_rows == 0 && !m_report.printIfEmpty()) {
            m_done = true;
            return;
        }
        m_header = prepare(ReportBand::Type::PageHeader);
        m_columnHeader = prepare(ReportBand::Type::ColumnHeader);
        m_detail = prepare(ReportBand::Type::Detail);
        m_footer = prepare(ReportBand::Type::PageFooter);
        // The lowest edge the records may reach: a printable bottom of 1100 and a footer of 40
        // give 1060; without a footer it is the printable bottom itself.
        m_footerTop = m_area.bottom() - (m_footer.band ? m_footer.band->height() : 0.0);
        if (!m_detail.band)
            m_rows = 0;
    }

    //! Lays out records until a page is complete and hands it over; none after the last page.
    std::optional<Page> next() {
        // A step often completes no page, hence the loop. With room for 20 records, the step for
        // record 21 completes page 1, and that record already stands on page 2 when page 1 is
        // handed over.
        while (m_ready.empty() && !m_done)
            step();
        if (m_ready.empty())
            return std::nullopt;
        Page page = std::move(m_ready.front());
        m_ready.pop_front();
        return page;
    }

private:
    //! One step: the first page's start, one record (which may complete pages), or the last page's
    //! end.
    void step() {
        // m_page stays set once the first page has started, so this branch runs once; later pages
        // are started by placeDetail.
        if (!m_page) {
            startPage();
        } else if (m_row < m_rows) {
            placeDetail(m_row++);
        } else {
            finishPage();
            m_done = true;
        }
    }

    // Looks up fields and font metrics once instead of for each record. Whether an item is enabled
    // is also read here, so a band's own beforePrint can change a label's text but no longer leave
    // the item out.
    PreparedBand prepare(ReportBand::Type type) {
        PreparedBand prepared;
        ReportBand* band = m_report.band(type);
        if (!band || !band->isEnabled())
            return prepared;
        prepared.band = band;
        for (const auto& item : band->items()) {
            if (!item->isEnabled())
                continue;
            int field = -1;
            if (m_query && m_query->isActive() &&
                (item->kind() == ReportItem::Kind::DataField || item->kind() == ReportItem::Kind::Memo))
                field = m_query->fieldIndex(item->fieldName());
            const QFontMetricsF metrics(item->font());
            prepared.items.push_back({item.get(), metrics, field, metrics.maxWidth()});
        }
        return prepared;
    }

    void startPage() {
        // finishPage has moved the old content away, so the page is assigned afresh before
        // anything is added to it.
        m_current = Page{};
        m_current.number = ++m_pageNumber;
        // Set before the bands are placed: their elements are added through m_page, and a page
        // number item reads its number.
        m_page = &m_current;
        m_y = m_area.top();
        m_detailsOnPage = 0;
        // Row -1 means no record: field items in the page bands print an empty text, and items
        // take their own colour.
        if (m_header.band)
            m_y += placeBand(m_header, m_y, -1);
        if (m_columnHeader.band)
            m_y += placeBand(m_columnHeader, m_y, -1);
    }

    // Leaves no usable page behind: unless the report is at its end, startPage must follow before
    // anything more is placed.
    void finishPage() {
        if (m_footer.band)
            placeBand(m_footer, m_footerTop, -1);
        m_ready.push_back(std::move(m_current));
    }

    // Works in three stages: measures the record, moves to a new page if it does not fit, then
    // places it, splitting its memo lines over further pages where needed.
    void placeDetail(int row) {
        // Multi-line texts first: they decide the band's height.
        const size_t count = m_detail.items.size();
        std::vector<QStringList> memoLines(count);
        double height = m_detail.band->height();
        for (size_t i = 0; i < count; ++i) {
            const PreparedItem& p = m_detail.items[i];
            if (p.item->kind() != ReportItem::Kind::Memo)
                continue;
            memoLines[i] =
                TextLines::wrapLines(fieldText(p, row), p.item->font(), p.item->geometry().width());
            // A memo at top 4 with five lines of 16 reaches 84, so a band designed 20 high grows
            // to 84 for this record.
            height = std::max(height, p.item->geometry().top() + memoLines[i].size() * lineHeight(p));
        }
        // At 1000 a record 84 high would pass a footer top of 1060 and moves to the next page. The
        // first record of a page is never moved: one taller than a page would otherwise only leave
        // empty pages behind.
        if (m_y + height > m_footerTop && m_detailsOnPage > 0) {
            finishPage();
            startPage();
        }
        // Called once per record, after the page break and not again on continuation pages. The
        // height is settled by now, so a change of it here has no effect on this record.
        if (m_detail.band->beforePrint)
            m_detail.band->beforePrint(*m_detail.band);
        // Cut off at the footer; the parts of the record on later pages get no background or top
        // line.
        addBandDecoration(*m_detail.band, m_y, std::min(height, m_footerTop - m_y));
        for (const PreparedItem& p : m_detail.items) {
            if (p.item->kind() != ReportItem::Kind::Memo)
                placeItem(p, m_y, row);
        }
        // Lines that do not fit above the footer continue at the top of the next page.
        std::vector<qsizetype> next(count, 0);
        double segmentTop = m_y;
        bool firstSegment = true;
        while (true) {
            bool more = false;
            // The first part takes at least the record's full height, later parts only what their
            // lines need.
            double used = firstSegment ? height : 0.0;
            for (size_t i = 0; i < count; ++i) {
                const PreparedItem& p = m_detail.items[i];
                const QStringList& lines = memoLines[i];
                const double lh = lineHeight(p);
                // Memos run on independently, each from its own line in next, and a continued one
                // drops its top offset. With the part at 100, a footer top of 180 and lines of 16,
                // five lines end at 116 to 180 and the sixth goes to the next page.
                double y = segmentTop + (firstSegment ? p.item->geometry().top() : 0.0);
                bool placed = false;
                // On a page of its own a line is placed even where it does not fit, so the report ends.
                while (next[i] < lines.size() && (y + lh <= m_footerTop || (!firstSegment && !placed))) {
                    addText(p, QRectF(m_area.left() + p.item->left(), y, p.item->geometry().width(), lh),
                            lines[next[i]], row);
                    ++next[i];
                    y += lh;
                    placed = true;
                }
                used = std::max(used, y - segmentTop);
                more = more || next[i] < lines.size();
            }
            // A continued part counts as a detail too, so the next record may be moved off this
            // page.
            ++m_detailsOnPage;
            if (!more) {
                // The next record starts below the longest memo of the last part.
                m_y = segmentTop + used;
                return;
            }
            finishPage();
            startPage();
            segmentTop = m_y;
            firstSegment = false;
        }
    }

    static double lineHeight(const PreparedItem& p) { return p.metrics.height(); }

    //! Places a band at y and returns its height.
    double placeBand(const PreparedBand& prepared, double y, int row) {
        ReportBand& band = *prepared.band;
        if (band.beforePrint)
            band.beforePrint(band);
        addBandDecoration(band, y, band.height());
        for (const PreparedItem& p : prepared.items)
            placeItem(p, y, row);
        return band.height();
    }

    void addBandDecoration(const ReportBand& band, double y, double height) {
        // A white background on white paper paints nothing.
        if (band.background().isValid() && band.background() != QColor(Qt::white)) {
            PageElement fill;
            fill.kind = PageElement::Kind::Fill;
            fill.name = band.name();
            fill.rect = QRectF(m_area.left(), y, m_bandWidth, height);
            fill.color = band.background();
            m_page->elements.push_back(std::move(fill));
        }
        if (band.topLine()) {
            PageElement line;
            line.kind = PageElement::Kind::Line;
            line.name = band.name();
            line.rect = QRectF(m_area.left(), y, m_bandWidth, 0);
            m_page->elements.push_back(std::move(line));
        }
    }

    // Settles the final rectangle before adding anything: autoSize first sets the width, then
    // alignToBand replaces the left edge, which depends on that width.
    void placeItem(const PreparedItem& p, double bandTop, int row) {
        const ReportItem& item = *p.item;
        const QRectF g = item.geometry();
        switch (item.kind()) {
        case ReportItem::Kind::Image: {
            // Without a picture nothing is painted.
            if (item.picture().isNull())
                return;
            PageElement image;
            image.kind = PageElement::Kind::Image;
            image.name = item.name();
            image.rect = QRectF(m_area.left() + g.left(), bandTop + g.top(), g.width(), g.height());
            image.image = item.picture();
            m_page->elements.push_back(std::move(image));
            return;
        }
        case ReportItem::Kind::Line: {
            // A horizontal line through the middle of the item's height.
            PageElement line;
            line.kind = PageElement::Kind::Line;
            line.name = item.name();
            line.rect = QRectF(m_area.left() + g.left(), bandTop + g.top() + g.height() / 2, g.width(), 0);
            line.penWidth = item.penWidth();
            m_page->elements.push_back(std::move(line));
            return;
        }
        case ReportItem::Kind::Label:
        case ReportItem::Kind::DataField:
        case ReportItem::Kind::Memo:
        case ReportItem::Kind::DateTime:
        case ReportItem::Kind::Date:
        case ReportItem::Kind::PageNumber:
            break;
        }
        const QString text = textOf(p, row);
        double left = g.left();
        double width = g.width();
        if (item.autoSize()) {
            // A right-aligned item keeps its right edge: at left 100 and width 80, a text 50 wide
            // moves to left 130. Other alignments keep the left edge.
            width = std::ceil(p.metrics.horizontalAdvance(text));
            if (item.alignment() & Qt::AlignRight)
                left = g.left() + g.width() - width;
        }
        // The designed left edge no longer counts: 50 wide and centred in a band of 700 gives 325.
        if (item.alignToBand()) {
            if (item.alignment() & Qt::AlignRight)
                left = m_bandWidth - width;
            else if (item.alignment() & Qt::AlignHCenter)
                left = (m_bandWidth - width) / 2;
            else
                left = 0;
        }
        const QRectF rect(m_area.left() + left, bandTop + g.top(), width, g.height());
        if (item.background().isValid()) {
            PageElement fill;
            fill.kind = PageElement::Kind::Fill;
            fill.name = item.name();
            // The final rectangle, so the background of an auto-sized item is as wide as its text.
            fill.rect = rect;
            fill.color = item.background();
            m_page->elements.push_back(std::move(fill));
        }
        addText(p, rect, item.autoSize() ? text : fitText(p, text, width), row);
    }

    void addText(const PreparedItem& p, const QRectF& rect, const QString& text, int row) {
        PageElement element;
        element.kind = PageElement::Kind::Text;
        element.name = p.item->name();
        element.rect = rect;
        element.text = text;
        element.font = p.item->font();
        element.alignment = p.item->alignment();
        element.color = colorOf(p, row);
        m_page->elements.push_back(std::move(element));
    }

    //! A data field's colour for the record, else the item's own.
    QColor colorOf(const PreparedItem& p, int row) const {
        const ReportItem::RowColor& rowColor = p.item->rowColor();
        if (rowColor && p.field >= 0 && row >= 0 && m_query) {
            // An invalid colour from the handler leaves the item's own colour in force.
            const QColor color = rowColor(*m_query, row);
            if (color.isValid())
                return color;
        }
        return p.item->color();
    }

    // Ten characters of at most 12 pixels take at most 120, so a width of 150 needs no measuring.
    // Only a text that fails both tests goes to fitLine.
    static QString fitText(const PreparedItem& p, const QString& text, double width) {
        // Most texts are far shorter than their column: no need to measure them.
        if (text.size() * p.maxCharWidth <= width || p.metrics.horizontalAdvance(text) <= width)
            return text;
        return TextLines::fitLine(text, p.item->font(), width);
    }

    QString fieldText(const PreparedItem& p, int row) const {
        if (p.field < 0 || row < 0 || !m_query)
            return {};
        return m_query->field(p.field).displayTextOf(m_query->valueAt(row, p.field));
    }

    QString textOf(const PreparedItem& p, int row) const {
        const ReportItem& item = *p.item;
        switch (item.kind()) {
        case ReportItem::Kind::DataField:
        case ReportItem::Kind::Memo:
            return fieldText(p, row);
        case ReportItem::Kind::DateTime:
            // The issue time is fixed at construction, so each page shows the same one however
            // late it is laid out. The item's own text stands in front as a prefix.
            return item.text() + db::FormatSettings::instance().formatDate(m_issued.date()) +
                   QLatin1Char(' ') + m_issued.time().toString(QStringLiteral("HH:mm:ss"));
        case ReportItem::Kind::Date:
            return item.text() + db::FormatSettings::instance().formatDate(m_issued.date());
        case ReportItem::Kind::PageNumber:
            return item.text() + QString::number(m_page->number);
        case ReportItem::Kind::Label:
        case ReportItem::Kind::Image:
        case ReportItem::Kind::Line:
            break;
        }
        return item.text();
    }

    Report& m_report;
    const QRectF m_area;
    const int m_bandWidth;
    const QDateTime m_issued;
    db::Query* const m_query;
    PreparedBand m_header;
    PreparedBand m_columnHeader;
    PreparedBand m_detail;
    PreparedBand m_footer;
    double m_footerTop = 0;
    int m_rows = 0;
    int m_row = 0;
    bool m_done = false;
    //! The page being laid out, and the pages complete but not handed over yet (a record whose
    //! texts run over several pages completes more than one).
    Page m_current;
    // Null until the first page starts, then the address of m_current, so it holds only while the
    // Layouter stays where it is.
    Page* m_page = nullptr;
    int m_pageNumber = 0;
    std::deque<Page> m_ready;
    double m_y = 0;
    // Reset by startPage; above 0 it allows placeDetail to move a record to the next page.
    int m_detailsOnPage = 0;
};

LayoutCursor::LayoutCursor(Report& report, const QDateTime& issued)
    : m_layouter(std::make_unique<Layouter>(report, issued)) {
    // Taken after the before-print handler has run: the page as the report prints it.
    m_setup = report.pageSetup();
    m_title = report.title();
    m_documentTitle = report.documentTitle();
}

// Moving hands over the pointer alone; the Layouter keeps its address, so its m_page stays valid.
LayoutCursor::LayoutCursor(LayoutCursor&&) noexcept = default;
LayoutCursor& LayoutCursor::operator=(LayoutCursor&&) noexcept = default;
// Defaulted here, where Layouter is a complete type, as the unique_ptr needs in order to delete
// it.
LayoutCursor::~LayoutCursor() = default;

std::optional<Page> LayoutCursor::next() {
    return m_layouter->next();
}

} // namespace korva::report
