/*
 * Checks that the variance colours of the production lines agree in three places: the colour the
 * grid's model hands out, the pixels the grid paints, and the colour the printed listing gives its
 * elements. Each test passes its checks as a lambda that runs inside the modally shown editor, and
 * compares what it finds with one shared table of expected colours. The database rows behind that
 * table are inserted in SetUp, before the editor opens. Result ids, not row numbers, tie the table
 * to the grid, so the checks do not rest on a fixed row order.
 */
#include "ResultViewsFixture.h"
#include "costing/ApuracaoResultViews.h"
#include "costing/ProductionLinesView.h"
#include "costing/U_ApuracaoCusteioDetalhe.h"
#include "costing/VarianceSettings.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DataSetTableModel.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportItem.h"
#include "platform/ui/Application.h"
#include "printing/U_Listagem5.h"

#include <QFileInfo>
#include <QImage>
#include <QItemSelectionModel>
#include <QTabWidget>

namespace korva::test {
namespace {

//! The production-line view of the small period, with two more lines of head office 1 beside the
//! fixture's two, so that each pair of actual and difference cells falls on one side of the rule
//! (default threshold 5 %):
//!
//! | line | direct: actual / plan          | indirect: actual / plan       |
//! |------|--------------------------------|-------------------------------|
//! | 9001 | 1,234,567.89 / 500: red        | 280 / 300 (-6.7 %): green     |
//! | 9002 | 900 / 1,000 (-10 %): green     | 250 / 200 (+25 %): red        |
//! | 9004 | 1,050 / 1,000 (exactly 5 %)    | 420.04 / 400 (+5.01 %): red   |
//! | 9005 | 0 / 0 (no plan)                | empty / 0                     |
class VarianceColoursTest : public ResultViewsFixture {
protected:
    // The base set-up comes first because the inserts add to its rows. A failed ASSERT in SetUp
    // makes googletest skip the test body, so no colour is compared under another threshold.
    void SetUp() override {
        ResultViewsFixture::SetUp();
        // The colours below follow the default threshold, which applies without a settings file.
        ASSERT_FALSE(QFileInfo::exists(costing::VarianceSettings::defaultPath()))
            << "a settings file beside the tests would change the threshold these tests expect";
        exec(QStringLiteral(
            "INSERT INTO KORVA_PCP.LINHA_PRODUCAO VALUES "
            "(904, 'LINHA LIMITE', 1, 'P', 901001), (905, 'LINHA SEM PLANO', 1, 'P', 901002)"));
        exec(QStringLiteral(
            "INSERT INTO KORVA_CST.BASE_CUSTO_LINHA VALUES (901, 904, 10, 10, 1000, 1000, 400, 400)"));
        // With plans of 1,000 and 400 the 5 % limits are 50 and 20: 1,050 lies exactly at its
        // limit, while 420.04 is 0.04 past it. The NULL leaves the indirect actual of 9005 empty,
        // which is not the same input as its direct 0.
        exec(QStringLiteral("INSERT INTO KORVA_CST.APURACAO_LINHA VALUES "
                            "(9004, 900, 904, 901001, 10, 10, 1050, 420.04),"
                            "(9005, 900, 905, 901002, 10, 10, 0, NULL)"));
        collectErrors();
    }
    // Returns a reference, so an absent view, grid or model is turned into an exception here and
    // callers need no null check of their own.
    grid::BandedTableView& lines() {
        costing::ApuracaoResultViews* const views = editor().ResultViews;
        grid::BandedTableView* const grid =
            views ? views->productionLines().cxGridLinhaProducaoDBBTV : nullptr;
        if (!grid || !grid->dataModel())
            throw std::logic_error("the editor has no production-line grid");
        return *grid;
    }

    //! Opens the editor on the period, shows its production-line page and runs the steps there.
    void whileLinesShown(const std::function<void()>& steps) {
        openList();
        // This must hold before the timer below is set: the ASSERT returns at once, and no steps
        // are left queued for an editor that will not open.
        ASSERT_TRUE(m_list->MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), Period));
        TF_ApuracaoCusteioDetalhe& window = editor();
        bool ran = false;
        // Queued before the double click because showing the editor modally blocks that call; the
        // zero timer then fires from the editor's own event loop. A failed ASSERT inside the steps
        // returns from their lambda only, so hide() still runs, ends the modal loop and lets the
        // double click return.
        QTimer::singleShot(0, &window, [&] {
            ran = true;
            window.PageControlPrincipal->setCurrentWidget(window.tabFechamento);
            window.PageControlFechamento->setCurrentWidget(window.tabLinhasProducao);
            QApplication::processEvents();
            steps();
            window.hide();
        });
        emit m_list->cxGridPrincipalDBBandedTableView1->gridDoubleClicked();
        // Without this check a double click that opened nothing would let the test pass with none
        // of its steps run.
        EXPECT_TRUE(ran) << "the editor was not shown modally";
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
    }

    //! The grid's row of a production-line result.
    int rowOf(int id) {
        // Searches the rows for the id, because the tests know a line by its result id and not by
        // its position. Gives -1, with a failure recorded, when no row matches.
        grid::DataSetTableModel& model = *lines().dataModel();
        const int column = lines().columnOfField(QStringLiteral("ID_APURACAO_LINHA"));
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row, column).data(grid::DataSetTableModel::ValueRole).toInt() == id)
                return row;
        }
        // An ASSERT cannot be used in a function that returns a value, hence the recorded failure
        // and the explicit return.
        ADD_FAILURE() << "no row for line result " << id;
        return -1;
    }

    // The text colours one line result must show, one for each kind of cost. An invalid QColor
    // means that the rule gives the cell no colour.
    struct Expected {
        int id;
        QColor direct;
        QColor indirect;
    };
    static std::vector<Expected> expected() {
        const QColor red(Qt::red);
        const QColor green(Qt::darkGreen);
        const QColor none;
        return {{9001, red, green}, {9002, green, red}, {9004, none, red}, {9005, none, none}};
    }
};

//! The coloured fields: actual and difference of each kind of cost.
const char* const ColouredFields[] = {"CUSTO_DIRETO", "DIF_CUSTO_DIRETO", "CUSTO_INDIRETO",
                                      "DIF_CUSTO_INDIRETO"};

// The underscore matters: CUSTO_INDIRETO also ends in DIRETO, but not in _DIRETO. The answer is
// meaningful only for a coloured field, so callers with arbitrary fields ask isColoured first.
bool isDirect(const QString& field) {
    return field.endsWith(QLatin1String("_DIRETO"));
}
// Compares whole names, since a suffix test as in isDirect would also accept fields outside the
// four.
bool isColoured(const QString& field) {
    for (const char* coloured : ColouredFields)
        if (field == QLatin1String(coloured))
            return true;
    return false;
}

TEST_F(VarianceColoursTest, TheActualAndDifferenceCellsCarryTheRulesColourAndNoOtherCellDoes) {
    whileLinesShown([&] {
        grid::DataSetTableModel& model = *lines().dataModel();
        ASSERT_EQ(model.rowCount(), 4);
        for (const Expected& line : expected()) {
            const int row = rowOf(line.id);
            for (int column = 0; column < model.columnCount(); ++column) {
                const QString field = lines().gridColumn(column).fieldName();
                // Every column is visited, so a colour that leaks into a neighbouring cell fails
                // too. Fields outside the four expect an invalid colour, which is also what the
                // comparison below makes of a cell without a foreground value.
                const QColor want = !isColoured(field) ? QColor()
                                    : isDirect(field)  ? line.direct
                                                       : line.indirect;
                const QVariant shown = model.index(row, column).data(Qt::ForegroundRole);
                EXPECT_EQ(shown.isValid() ? shown.value<QColor>() : QColor(), want)
                    << "line " << line.id << ", " << field.toStdString();
            }
        }
    });
}

//! Pixels of the cell's painted text that are plainly red, and plainly green.
std::pair<int, int> colouredPixels(const QImage& image, const QRect& cell) {
    int red = 0;
    int green = 0;
    // Clips the cell to the picture, as a cell may reach past the viewport's edge. With no overlap
    // the rectangle is empty, the loops do not run and both counts stay 0.
    const QRect area = cell.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The margins leave out black, white and grey, whose channels are equal. Qt::darkGreen
            // is (0, 128, 0) and counts as green; blended half with white it is about (128, 192,
            // 128) and still does. Red blended that far, (255, 128, 128), counts as neither.
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                ++red;
            else if (c.green() > 60 && c.green() > c.red() + 40 && c.blue() < c.green() - 40)
                ++green;
        }
    }
    return {red, green};
}

TEST_F(VarianceColoursTest, TheGridPaintsActualsAndDifferencesInTheirColours) {
    whileLinesShown([&] {
        grid::BandedTableView& grid = lines();
        // The current row is painted in the selection's colours; here every row shows its own.
        grid.selectionModel()->clearSelection();
        for (const Expected& line : expected()) {
            const int row = rowOf(line.id);
            for (const char* field : ColouredFields) {
                const QModelIndex index =
                    grid.dataModel()->index(row, grid.columnOfField(QString::fromLatin1(field)));
                // A cell outside the viewport is not painted, so each one is scrolled into view
                // and the events processed before the picture is taken. Scrolling moves the cells,
                // which is why picture and rectangle are taken anew for each.
                grid.scrollTo(index);
                QApplication::processEvents();
                const QImage image = grid.viewport()->grab().toImage();
                const auto [red, green] = colouredPixels(image, grid.visualRect(index));
                const QColor want = isDirect(QString::fromLatin1(field)) ? line.direct : line.indirect;
                const char* const where = field;
                // Demands the wanted colour and rules out the other one, so a cell painted in the
                // wrong colour fails on both counts.
                if (want == QColor(Qt::red)) {
                    EXPECT_GT(red, 0) << "line " << line.id << " " << where;
                    EXPECT_EQ(green, 0) << "line " << line.id << " " << where;
                } else if (want == QColor(Qt::darkGreen)) {
                    EXPECT_GT(green, 0) << "line " << line.id << " " << where;
                    EXPECT_EQ(red, 0) << "line " << line.id << " " << where;
                } else {
                    EXPECT_EQ(red + green, 0) << "line " << line.id << " " << where;
                }
            }
        }
    });
}

TEST_F(VarianceColoursTest, TheListingOfTheViewPrintsEachColouredFieldInTheGridsColour) {
    whileLinesShown([&] {
        TF_Listagem5 listing;
        listing.CriaRelatorio(&lines());
        std::map<QString, QString> itemOfField;
        // Links a field to the name of its print item, the key by which the page's elements are
        // looked up below. It is filled after CriaRelatorio has built the listing from the grid.
        for (const report::ReportItem* item : listing.fieldItems())
            itemOfField[item->fieldName()] = item->name();
        const report::PageModel model = listing.Prepare();
        ASSERT_EQ(model.pageCount(), 1);
        const report::Page& page = model.page(0);
        int checked = 0;
        // The banded view is wider than a landscape page: the listing leaves out the columns from
        // the direct difference on, so the direct actual is the coloured column it prints.
        ASSERT_TRUE(itemOfField.count(QStringLiteral("CUSTO_DIRETO")));
        for (const char* field : ColouredFields) {
            const auto item = itemOfField.find(QString::fromLatin1(field));
            if (item == itemOfField.end())
                continue;
            const std::vector<const report::PageElement*> printed = page.elementsOf(item->second);
            // One element per row; this has to hold before the elements are indexed by row number
            // below.
            ASSERT_EQ(printed.size(), 4u) << field;
            for (const Expected& line : expected()) {
                // The listing prints the rows in the dataset's order, as the grid shows them.
                const int row = rowOf(line.id);
                const QColor want = isDirect(QString::fromLatin1(field)) ? line.direct : line.indirect;
                // Where the rule gives no colour the listing is expected to print black, not an
                // invalid colour.
                EXPECT_EQ(printed[static_cast<size_t>(row)]->color, want.isValid() ? want : QColor(Qt::black))
                    << "line " << line.id << " " << field;
                ++checked;
            }
        }
        // One printed field gives four checks, one per line, so this fails if the loop skipped all
        // the coloured fields.
        EXPECT_GE(checked, 4);
        // The other fields print black.
        for (const auto& [field, name] : itemOfField) {
            if (isColoured(field))
                continue;
            for (const report::PageElement* element : page.elementsOf(name))
                EXPECT_EQ(element->color, QColor(Qt::black)) << field.toStdString();
        }
    });
}

} // namespace
} // namespace korva::test
