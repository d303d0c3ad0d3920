#include "U_Listagem5.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/TableView.h"
#include "platform/report/ReportFonts.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace korva {

using printing::ListingColumn;
using report::ReportBand;
using report::ReportFonts;
using report::ReportItem;

namespace {

//! The kind of the field a column shows in the open query; none when it shows no field.
std::optional<db::FieldKind> kindOf(db::Query* query, const QString& fieldName) {
    if (!query || !query->isActive())
        return std::nullopt;
    const db::Field* field = query->findField(fieldName);
    return field ? std::optional(field->kind()) : std::nullopt;
}

//! The plain grid right-justifies numbers only.
Qt::Alignment gridAlignment(std::optional<db::FieldKind> kind) {
    return kind == db::FieldKind::Number ? Qt::AlignRight : Qt::AlignLeft;
}

//! The views right-justify numbers, texts and dates.
Qt::Alignment viewAlignment(std::optional<db::FieldKind> kind) {
    if (kind == db::FieldKind::Number || kind == db::FieldKind::Text || kind == db::FieldKind::DateTime)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

const QString TitlePrefix = QStringLiteral("Titulo");
const QString FieldPrefix = QStringLiteral("Campo");
const QString BandPrefix = QStringLiteral("Banda");
// The column titles' top, and the height the band captions take above them.
constexpr double TitleTop = 2;
constexpr double BandRowHeight = 17;
// A line of titles or of fields; where the first column starts, and the room between columns.
constexpr double LineHeight = 17;
constexpr double FirstLeft = 20;
constexpr double ColumnGap = 10;

std::vector<ListingColumn> viewColumns(const grid::TableView& view, bool visibleOnly) {
    std::vector<ListingColumn> columns;
    for (int c = 0; c < view.gridColumnCount(); ++c) {
        const grid::GridColumn& column = view.gridColumn(c);
        if (visibleOnly && !column.isVisible())
            continue;
        const int band = view.columnSet().bandOf(c);
        const QString bandCaption =
            band >= 0 ? view.columnSet().bands()[static_cast<size_t>(band)].caption : QString();
        columns.push_back({column.caption(), column.fieldName(), column.width(),
                           viewAlignment(kindOf(view.query(), column.fieldName())), column.textColor(), band,
                           bandCaption});
    }
    return columns;
}

} // namespace

TF_Listagem5::TF_Listagem5(QObject* owner)
    : TF_Relatorio_Default5(owner)
    , ColumnHeaderBand1(
          report().addBand(QStringLiteral("ColumnHeaderBand1"), ReportBand::Type::ColumnHeader, 20))
    , DetailBand1(report().addBand(QStringLiteral("DetailBand1"), ReportBand::Type::Detail, 17)) {
    setObjectName(QStringLiteral("F_Listagem5"));
    QRBand2->setHeight(66);
    QRLabel1->setTop(40);
    QRImage1->setGeometry(QRectF(4, 2, 145, 61));
    QRShape2->setEnabled(false);
    QRBand4->setTopLine(true);
    for (const auto& item : QRBand4->items())
        item->setTop(4);
    QRLabel5->setLeft(393);
    QRSysData1->setLeft(451);
    ShapeRodape->setEnabled(false);
    ColumnHeaderBand1->setBackground(QColor(0xC0, 0xC0, 0xC0));
    DetailBand1->setBackground(Qt::white);
}

TF_Listagem5::~TF_Listagem5() = default;

void TF_Listagem5::CriaRelatorio(grid::DBGrid* Grid) {
    db::Query* const dataSet = Grid ? Grid->dataSet() : nullptr;
    report().setDataSet(dataSet);
    if (!dataSet)
        return;
    std::vector<ListingColumn> columns;
    for (int c = 0; c < Grid->columnCount(); ++c) {
        const grid::GridColumn& column = Grid->column(c);
        columns.push_back({column.caption(), column.fieldName(), column.width(),
                           gridAlignment(kindOf(dataSet, column.fieldName())), column.textColor(), -1,
                           QString()});
    }
    addColumns(dataSet, columns);
}

void TF_Listagem5::CriaRelatorio(grid::TableView* cxGridTV) {
    db::Query* const dataSet = cxGridTV ? cxGridTV->query() : nullptr;
    report().setDataSet(dataSet);
    if (!dataSet)
        return;
    addColumns(dataSet, viewColumns(*cxGridTV, false));
}

void TF_Listagem5::CriaRelatorio(grid::BandedTableView* cxGridBDTV) {
    db::Query* const dataSet = cxGridBDTV ? cxGridBDTV->query() : nullptr;
    report().setDataSet(dataSet);
    if (!dataSet)
        return;
    addColumns(dataSet, viewColumns(*cxGridBDTV, true));
}

void TF_Listagem5::addColumns(db::Query*, const std::vector<ListingColumn>& columns) {
    // Band captions tell apart columns of the same title under different bands ("Usuário" of the
    // calculation and of the closing): they take a row of their own above the titles.
    const bool withBands = std::any_of(columns.begin(), columns.end(),
                                       [](const ListingColumn& c) { return !c.bandCaption.isEmpty(); });
    const double titleTop = withBands ? TitleTop + BandRowHeight : TitleTop;
    if (withBands)
        ColumnHeaderBand1->setHeight(ColumnHeaderBand1->height() + BandRowHeight);
    if (m_wrapColumns) {
        addWrappedColumns(columns, titleTop);
        return;
    }
    std::vector<std::pair<const ListingColumn*, ReportItem*>> printed;
    int index = 0;
    for (const ListingColumn& column : columns) {
        ++index;
        ReportItem* title =
            ColumnHeaderBand1->addToTheRight(TitlePrefix + QString::number(index), ReportItem::Kind::Label,
                                             titleTop, column.width, LineHeight);
        ReportItem* field = addField(index, column, QRectF(title->left(), 0, column.width, LineHeight));
        setTitle(title, column);

        if (field->right() > report().bandWidth() && !m_turned)
            turnToLandscape();
        if (field->right() > report().bandWidth()) {
            // Left out: the next column is tried in the freed place.
            ColumnHeaderBand1->remove(title);
            DetailBand1->remove(field);
        } else {
            printed.emplace_back(&column, title);
        }
    }
    if (withBands)
        addBandCaptions(printed);
}

void TF_Listagem5::addWrappedColumns(const std::vector<ListingColumn>& columns, double titleTop) {
    // Each line of a record has its line in the header: its band captions, if any, and its titles.
    const double headerLine = titleTop - TitleTop + LineHeight;
    // Every column as wide as its title, so that no title is cut.
    const QFontMetricsF titleMetrics(ReportFonts::arial(10, true));
    std::vector<double> widths;
    for (const ListingColumn& column : columns)
        widths.push_back(
            std::max<double>(column.width, std::ceil(titleMetrics.horizontalAdvance(column.caption))));
    // The width of the run of columns of one band from a column on (a column without a band is a run
    // of its own): a band goes to a further line whole, so that its caption stays over its columns.
    const auto runWidth = [&columns, &widths](size_t first) {
        double width = widths[first];
        for (size_t c = first + 1;
             c < columns.size() && columns[first].band >= 0 && columns[c].band == columns[first].band; ++c)
            width += ColumnGap + widths[c];
        return width;
    };
    std::vector<std::pair<const ListingColumn*, ReportItem*>> printed;
    double left = FirstLeft;
    int line = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        const bool startsRun = c == 0 || columns[c].band < 0 || columns[c].band != columns[c - 1].band;
        const double needed = startsRun ? runWidth(c) : widths[c];
        if (left + needed > report().bandWidth() && !m_turned)
            turnToLandscape();
        if (FirstLeft + widths[c] > report().bandWidth())
            continue; // wider than a whole line: left out, as a listing does
        if (left + needed > report().bandWidth() && left > FirstLeft &&
            (startsRun || left + widths[c] > report().bandWidth())) {
            ++line;
            left = FirstLeft;
        }
        const int index = static_cast<int>(c) + 1;
        ReportItem* title =
            ColumnHeaderBand1->add(TitlePrefix + QString::number(index), ReportItem::Kind::Label,
                                   QRectF(left, titleTop + line * headerLine, widths[c], LineHeight));
        setTitle(title, columns[c]);
        addField(index, columns[c], QRectF(left, line * LineHeight, widths[c], LineHeight));
        printed.emplace_back(&columns[c], title);
        left += widths[c] + ColumnGap;
    }
    ColumnHeaderBand1->setHeight(ColumnHeaderBand1->height() + line * headerLine);
    DetailBand1->setHeight(DetailBand1->height() + line * LineHeight);
    // A record of several lines is told from the next by a rule above it.
    DetailBand1->setTopLine(line > 0);
    if (titleTop > TitleTop)
        addBandCaptions(printed);
}

void TF_Listagem5::setTitle(ReportItem* title, const ListingColumn& column) {
    title->setText(column.caption);
    title->setFont(ReportFonts::arial(10, true));
    title->setAlignment(column.alignment);
}

ReportItem* TF_Listagem5::addField(int index, const ListingColumn& column, const QRectF& place) {
    ReportItem* field =
        DetailBand1->add(FieldPrefix + QString::number(index), ReportItem::Kind::DataField, place);
    field->setFieldName(column.fieldName);
    field->setFont(ReportFonts::arial(10));
    field->setAlignment(column.alignment);
    field->setRowColor(column.textColor);
    return field;
}

void TF_Listagem5::addBandCaptions(const std::vector<std::pair<const ListingColumn*, ReportItem*>>& printed) {
    // One caption over each run of printed columns of the same band on the same line, from the
    // first one's left edge to the last one's right edge.
    int index = 0;
    for (size_t first = 0; first < printed.size();) {
        size_t last = first;
        while (last + 1 < printed.size() && printed[last + 1].first->band == printed[first].first->band &&
               printed[last + 1].second->geometry().top() == printed[first].second->geometry().top())
            ++last;
        const QString& caption = printed[first].first->bandCaption;
        if (!caption.isEmpty()) {
            const double left = printed[first].second->left();
            ReportItem* band =
                ColumnHeaderBand1->add(BandPrefix + QString::number(++index), ReportItem::Kind::Label,
                                       QRectF(left, printed[first].second->geometry().top() - BandRowHeight,
                                              printed[last].second->right() - left, BandRowHeight));
            band->setText(caption);
            band->setFont(ReportFonts::arial(10, true));
            band->setAlignment(Qt::AlignHCenter);
        }
        first = last + 1;
    }
}

void TF_Listagem5::turnToLandscape() {
    m_turned = true;
    report().pageSetup().setOrientation(report::PageSetup::Orientation::Landscape);
    for (ReportItem* item : {QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        item->setLeft(item->left() + LandscapeShift);
}

std::vector<ReportItem*> TF_Listagem5::titleItems() const {
    std::vector<ReportItem*> items;
    for (const auto& item : ColumnHeaderBand1->items()) {
        if (item->name().startsWith(TitlePrefix))
            items.push_back(item.get());
    }
    return items;
}

std::vector<ReportItem*> TF_Listagem5::fieldItems() const {
    std::vector<ReportItem*> items;
    for (const auto& item : DetailBand1->items())
        items.push_back(item.get());
    return items;
}

} // namespace korva
