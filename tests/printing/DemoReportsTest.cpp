/*
 * Runs two reports on the demo data, from the application's windows down to PDF files. The first
 * test clicks the print button of the period list and inspects the preview while its modal loop
 * runs; the second makes the closing of a period fail, records the inconsistencies and lays out
 * their report without a preview. Both compare the rows printed over all pages with the data set's
 * record count, and both write their PDF where outputPath() says.
 */
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/DatabaseError.h"
#include "platform/grid/BandedTableView.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPreview.h"
#include "statements/ErrorStatements.h"
#include "tests/costing/CostingFixture.h"

#include <QFile>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QToolButton>

// The two reports on the demo data, written as PDF into a temporary folder, or into the folder that
// KORVA_REPORT_SAMPLES names so that they can be looked at (for instance with pdftoppm -png -r 60).
namespace korva::test {
namespace {

using report::PageElement;
using report::PageModel;

class DemoReportsTest : public CostingFixture {
protected:
    // With KORVA_REPORT_SAMPLES unset or empty the file goes to m_output, which is deleted with
    // the fixture; otherwise it stays in the named folder, which is not created here.
    QString outputPath(const QString& name) const {
        const QString samples = qEnvironmentVariable("KORVA_REPORT_SAMPLES");
        return (samples.isEmpty() ? m_output.path() : samples) + QLatin1Char('/') + name;
    }
    // Checks the first bytes and nothing further: a missing, unreadable or empty file gives false.
    static bool isPdf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.read(5).startsWith("%PDF");
    }

    QTemporaryDir m_output;
};

TEST_F(DemoReportsTest, ThePrintButtonOfThePeriodListPreviewsTheListingOfItsBandedView) {
    setCompany(1); // the demo company with a logo
    TF_ApuracaoCusteio& list = openList();
    const grid::BandedTableView* const view = list.cxGridBandTV.data();
    ASSERT_NE(view, nullptr);
    const int rows = list.MainTable->recordCount();
    // An empty list would make the row comparison below pass as 0 == 0.
    ASSERT_GT(rows, 0);
    QStringList visibleCaptions;
    for (int c = 0; c < view->gridColumnCount(); ++c) {
        if (view->gridColumn(c).isVisible())
            visibleCaptions << view->gridColumn(c).caption();
    }
    const QString pdf = outputPath(QStringLiteral("listagem-apuracoes.pdf"));
    // Carries the model out of the modal handler, as the preview is closed by then. An ASSERT in
    // the handler leaves just the lambda, so an empty value here also has to stop the test.
    std::optional<PageModel> shown;
    withModal([&] { list.B_Print->click(); },
              [&](QDialog& modal) {
                  auto* preview = qobject_cast<report::ReportPreview*>(&modal);
                  ASSERT_NE(preview, nullptr);
                  EXPECT_EQ(preview->windowTitle(), QStringLiteral("Visualização"));
                  EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
                  EXPECT_EQ(preview->previewWidget()->zoomMode(), QPrintPreviewWidget::FitInView);
                  shown = preview->model();
                  preview->saveAsPdf(pdf);
                  // The folder nao/existe is not there, so the write must surface as an exception
                  // and not as a silently lost file.
                  EXPECT_THROW(preview->saveAsPdf(m_output.path() + QStringLiteral("/nao/existe.pdf")),
                               report::ReportError);
                  // Ends the modal loop, which lets the click on B_Print return.
                  preview->actClose->trigger();
              });
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(isPdf(pdf));
    const report::Page& first = shown->page(0);
    EXPECT_EQ(first.textOf(QStringLiteral("QRLabel1"))->text,
              QStringLiteral("Listagem ") + list.windowTitle());
    QStringList printedCaptions;
    for (const PageElement& element : first.elements) {
        if (element.kind == PageElement::Kind::Text && element.name.startsWith(QStringLiteral("Titulo")))
            printedCaptions << element.text;
    }
    // Every visible column fits in the listing, landscape or not.
    EXPECT_EQ(printedCaptions, visibleCaptions);
    // Campo1 is the first column's field and prints once per row, so its count summed over the
    // pages is the number of printed rows.
    int printedRows = 0;
    for (const report::Page& page : shown->pages())
        printedRows += static_cast<int>(page.elementsOf(QStringLiteral("Campo1")).size());
    EXPECT_EQ(printedRows, rows);
    // The company's logo, stretched into the header's picture, on every page.
    for (const report::Page& page : shown->pages()) {
        const PageElement* logo = page.elementOf(QStringLiteral("QRImage1"));
        ASSERT_NE(logo, nullptr);
        EXPECT_FALSE(logo->image.isNull());
        EXPECT_EQ(shown->designRect(*logo), QRectF(4, 2, 145, 61));
    }
}

TEST_F(DemoReportsTest, TheInconsistenciesOfAFailedPostingPrintOnTheDemoData) {
    setCompany(0);
    // The lowest-numbered period that has a calculation date and no closing date.
    const double period =
        scalar(QStringLiteral("SELECT MIN(ID_APURACAO_CUSTO) FROM KORVA_CST.APURACAO_CUSTO"
                              " WHERE DATA_APURACAO IS NOT NULL AND DATA_FECHAMENTO IS NULL"))
            .toDouble();
    // Takes the cost type from the accounts used by this period's movements of origin R, which
    // makes the closing below fail.
    exec(QStringLiteral("UPDATE KORVA_FIS.CONTA_CONTABIL SET TIPO_CUSTO = NULL WHERE CODIGO_CONTA_CONTABIL IN"
                        " (SELECT CODIGO_CONTA_CONTABIL FROM KORVA_CST.APURACAO_MOVIMENTO"
                        "   WHERE ID_APURACAO_CUSTO = ? AND ORIGEM = 'R')"),
         {period});
    const auto close = [&] {
        connection().callProcedure(QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.FECHAR_APURACAO"), {period});
    };
    EXPECT_THROW(close(), db::DatabaseError);
    // Run after the failed closing and before the window is created, whose query then finds the
    // rows to print.
    db::Query record;
    record.setStatement(errors::RecordInconsistencies);
    record.execSQL();

    TF_ProcessarContabilizacaoInconsistencia window;
    window.ensureCreated();
    const int rows = window.Q_Inconsistencia->recordCount();
    ASSERT_GT(rows, 0);
    const PageModel model = report::ReportLayout::layout(window.Relatorio().report());
    ASSERT_GE(model.pageCount(), 1);
    EXPECT_FALSE(model.pageSetup().isLandscape());
    // Company 0 stands for no single company, which the heading prints as Todas.
    EXPECT_EQ(model.page(0).textOf(QStringLiteral("ppEmpresa"))->text, QStringLiteral("<Todas>"));
    int printedRows = 0;
    for (const report::Page& page : model.pages()) {
        printedRows += static_cast<int>(page.elementsOf(QStringLiteral("ppCHAVE")).size());
        EXPECT_EQ(page.textOf(QStringLiteral("ppSystemVariable2"))->text, QString::number(page.number));
    }
    EXPECT_EQ(printedRows, rows);
    const QString pdf = outputPath(QStringLiteral("inconsistencias.pdf"));
    report::PageRenderer::writePdf(model, pdf);
    EXPECT_TRUE(isPdf(pdf));
}

} // namespace
} // namespace korva::test
