// Writes the listing of a 10,000-row grid to PDF: the module's TF_Listagem5 (laid out page by page
// by a layout cursor, each page painted by the PDF renderer and let go) against a plain loop that
// paints the same texts at the same positions with QPainter on a QPdfWriter. Each side runs in its
// own process so that its peak memory is its own; both start from the same open, fully read query.
// The goal: peak memory growth at most twice the plain loop's, whatever the number of rows.
//
//   bench_listing_pdf [rows]          (default 10000)

#include "BenchMain.h"
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/grid/TableView.h"
#include "platform/report/LayoutCursor.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportFonts.h"
#include "printing/U_Listagem5.h"
#include "server/StandInServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Compares two ways of writing the same rows to a PDF by time, memory growth and number of pages.
// compare builds a temporary database, gets each side's figures through runSide and prints them;
// main hands over measure, which does one side's work. measure reads the query and fills a grid
// before its baseline, then either lets the listing lay out and write the pages or calls
// paintByHand. Both sides draw on the one column table below, and the pages are counted in the
// finished file.
const QString Select = QStringLiteral("SELECT ID, DESCRICAO, VALOR, DATA FROM BENCH_ROWS ORDER BY ID");

// The date moves on by I % 365 days: row 1 gets 2024-01-02, row 364 gets 2024-12-30 and row 365 is
// back at 2024-01-01.
void build(const QString& dir, int rows) {
    korva::bench::buildRowTable(
        dir,
        QStringLiteral(
            "CREATE TABLE BENCH_ROWS (ID NUMBER, DESCRICAO VARCHAR2(40), VALOR NUMBER, DATA DATE)"),
        QStringLiteral("INSERT INTO BENCH_ROWS (ID, DESCRICAO, VALOR, DATA) "
                       "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                       "SELECT I, 'Linha de listagem ' || I, I * 1.25, DATE('2024-01-01', '+' || (I % 365) "
                       "|| ' days') FROM N")
            .arg(rows));
}

struct Column {
    const char* caption;
    const char* field;
    int width;
};
// With a start at 20 and gaps of 10 the columns begin at 20, 110, 370 and 500 and end at 600,
// inside the 718 pixels of the header band. A wider set must still fit there.
const Column Columns[] = {
    {"ID", "ID", 80}, {"Descrição", "DESCRICAO", 250}, {"Valor", "VALOR", 120}, {"Data", "DATA", 100}};

// The peer: the listing's page painted by hand, with the same page, fonts, rows per page and texts.
void paintByHand(korva::db::Query& query, const QString& file, const QString& title) {
    using korva::report::PageSetup;
    using korva::report::ReportFonts;
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // No margins on the writer: the offsets of the printable area already place everything on the
    // sheet.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Declared after the writer, so it is destroyed first and ends the document; the file is then
    // complete when measure reads it.
    QPainter painter(&writer);
    // Positions below are in pixels of 96 to the inch, and the writer has 600: a row of 17 pixels
    // becomes 106.25 device units.
    const double scale = 600.0 / 96.0;
    painter.scale(scale, scale);
    const PageSetup setup;
    const QRectF area = setup.printableRectPx();
    const QFont plain = ReportFonts::arial(10);
    const QFont bold = ReportFonts::arial(10, true);
    const QFont big = ReportFonts::arial(14);
    const int rows = query.recordCount();
    const int flags = Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
    const double footerTop = area.bottom() - 33;
    int row = 0;
    int page = 0;
    // Taken once, so that every page shows the same time of issue.
    const QString issued = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // The test comes last, so an empty query still gives one page with its header and footer.
    do {
        // The writer starts with a page already open, so only later rounds ask for a new one. The
        // increment also makes page the 1-based number printed in the footer.
        if (page++ > 0)
            writer.newPage();
        painter.setFont(big);
        painter.drawText(QRectF(area.left() + 400, area.top() + 40, 318, 23), Qt::AlignRight | flags, title);
        painter.fillRect(QRectF(area.left(), area.top() + 66, 718, 20), QColor(0xC0, 0xC0, 0xC0));
        painter.setFont(bold);
        double left = 20;
        for (const Column& c : Columns) {
            painter.drawText(QRectF(area.left() + left, area.top() + 68, c.width, 17), Qt::AlignRight | flags,
                             QString::fromUtf8(c.caption));
            left += c.width + 10;
        }
        painter.setFont(plain);
        double y = area.top() + 86;
        // row carries on from page to page, while y starts again under the header band. A row is
        // painted only if it fits whole above the footer: in an area 1000 pixels high, 881 lie
        // between the two, which holds 51 rows of 17.
        for (; row < rows && y + 17 <= footerTop; ++row, y += 17) {
            left = 20;
            for (const Column& c : Columns) {
                korva::db::Field& field = query.fieldByName(QLatin1String(c.field));
                painter.drawText(QRectF(area.left() + left, y, c.width, 17), Qt::AlignRight | flags,
                                 field.displayTextOf(query.valueAt(row, field.index())));
                left += c.width + 10;
            }
        }
        painter.drawLine(QLineF(area.left(), footerTop, area.left() + 718, footerTop));
        painter.drawText(QRectF(area.left(), footerTop + 4, 200, 17), flags,
                         QStringLiteral(" KORVA - Sistemas Corporativos"));
        painter.drawText(QRectF(area.left() + 393, footerTop + 4, 60, 17), flags, QStringLiteral("Emissão:"));
        painter.drawText(QRectF(area.left() + 451, footerTop + 4, 160, 17), flags, issued);
        painter.drawText(QRectF(area.left() + 624, footerTop + 4, 60, 17), flags, QStringLiteral("Página:"));
        painter.drawText(QRectF(area.left() + 672, footerTop + 4, 46, 17), Qt::AlignRight | flags,
                         QString::number(page));
    } while (row < rows);
}

using Result = korva::bench::SideFigures;

Result measure(const QString& dir, bool ours) {
    const auto connection = korva::server::openSession(dir);
    korva::db::Database database(QStringLiteral("Data_Base"));
    database.attach(connection.get());
    korva::db::Query query;
    query.setSql({Select});
    query.open();
    // Called for its effect, not its result: it reads all rows now, so that fetching them stays
    // out of both sides' figures.
    query.recordCount();
    // Never shown; it only gives the listing its columns and query. The peer builds it too, so
    // that both start from a like baseline.
    korva::grid::TableView view;
    std::vector<korva::grid::GridColumn> columns;
    for (const Column& c : Columns)
        columns.emplace_back(QString::fromUtf8(c.caption), QLatin1String(c.field), c.width);
    view.setColumns(columns);
    view.setQuery(&query);
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("listagem.pdf"));
    const QString title = QStringLiteral("Listagem Bench");

    const long baseline = korva::bench::statusKb("VmRSS");
    QElapsedTimer timer;
    timer.start();
    Result result;
    if (ours) {
        korva::TF_Listagem5 listing;
        // A null image leaves the logo out, as the loop by hand paints none.
        listing.logoSource = [] { return QImage(); };
        listing.CriaRelatorio(&view);
        listing.QRLabel1->setText(title);
        korva::report::LayoutCursor pages = listing.Pages();
        korva::report::PageRenderer::writePdf(pages, file);
    } else {
        paintByHand(query, file, title);
    }
    result.ms = timer.elapsed();
    // The peak is read before the file is loaded below, since holding the whole PDF in memory
    // could raise it.
    result.rssGrowthKb = korva::bench::statusKb("VmHWM") - baseline;
    // The pages written, counted in the file's page objects.
    QFile written(file);
    if (!written.open(QIODevice::ReadOnly))
        std::exit(2);
    const QByteArray pdf = written.readAll();
    // The character after the name matters: it keeps out the page tree's "/Type /Pages", which
    // would otherwise be counted as a page.
    result.count =
        static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "));
    // Even an empty listing has a page, so a count of zero means that the output was not
    // understood, and the side ends without figures.
    if (result.count == 0)
        std::exit(2);
    return result;
}

//! Both sides, each in a process of its own, and the ratios.
int compare(const QStringList& arguments) {
    const int rows = !arguments.isEmpty() ? arguments.at(0).toInt() : 10000;
    QTemporaryDir temp;
    const QString dir = temp.path() + QStringLiteral("/db");
    build(dir, rows);
    const Result ours = korva::bench::runSide(dir, "korva");
    const Result peer = korva::bench::runSide(dir, "qpainter");
    // Both page counts are printed so that a difference in layout shows; nothing here requires
    // them to be equal.
    std::printf("listing of %d rows to PDF (%d pages; plain loop %d pages)\n", rows, ours.count, peer.count);
    std::printf("%-48s %10s %14s\n", "", "time (ms)", "peak RSS (MB)");
    std::printf("%-48s %10lld %14.1f\n", "TF_Listagem5: layout cursor + PDF renderer",
                static_cast<long long>(ours.ms), ours.rssGrowthKb / 1024.0);
    std::printf("%-48s %10lld %14.1f\n", "plain QPainter loop on QPdfWriter", static_cast<long long>(peer.ms),
                peer.rssGrowthKb / 1024.0);
    std::printf("ratio (ours / peer): time %.2f\n",
                korva::bench::ratio(static_cast<double>(ours.ms), static_cast<double>(peer.ms)));
    // A ratio above the goal is only reported and does not change the exit code.
    std::printf(
        "peak memory, listing / plain loop, %d rows: %.2f (goal <= 2.00)\n", rows,
        korva::bench::ratio(static_cast<double>(ours.rssGrowthKb), static_cast<double>(peer.rssGrowthKb)));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return korva::bench::benchmarkMain<QApplication>(argc, argv, compare, [](const QStringList& side) {
        return korva::bench::measureSide(side, measure);
    });
}
