/*
 * Runs the window that lists accounting inconsistencies against a test database and reads back its
 * header, grid, footer, laid-out report and printed file. A test selects a company or inserts rows
 * first and creates the window afterwards, so that the window finds them when it loads. The report
 * is checked as a page model, whose positioned text elements can be compared without printing. The
 * fixture swaps the separators in the shared format settings for fixed ones, which lets tests
 * compare dates and totals with literal strings, and puts the old ones back at the end.
 */
#include "data/U_KORVA.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "platform/grid/DataSetTableModel.h"
#include "platform/grid/TableView.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportLayout.h"
#include "platform/ui/Application.h"
#include "tests/support/DataBaseFixture.h"
#include "tests/support/ModalWatcher.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>
#include <optional>

namespace korva::test {
namespace {

using report::PageElement;
using report::PageModel;

class InconsistencyWindowTest : public DataBaseFixture {
protected:
    // The settings object is shared by the whole process, so both old separators are read before
    // the setters replace them; read later, they would be the test's own.
    void SetUp() override {
        DataBaseFixture::SetUp();
        db::FormatSettings& settings = db::FormatSettings::instance();
        m_thousand = settings.thousandSeparator();
        m_dateSeparator = settings.dateSeparator();
        settings.setThousandSeparator(QLatin1Char('.'));
        settings.setDateSeparator(QLatin1Char('/'));
    }
    // Runs after a failed assertion too, so a broken test does not pass its separators on to the
    // next one.
    void TearDown() override {
        db::FormatSettings::instance().setThousandSeparator(m_thousand);
        db::FormatSettings::instance().setDateSeparator(m_dateSeparator);
        DataBaseFixture::TearDown();
    }

    // The choice is made in the database by a stored procedure, not in the window, so it has to
    // come before the window is created.
    void setCompany(double company) {
        db::Query q;
        q.setSql({QStringLiteral("CALL KORVA.PKG_KORVA.SET_EMPRESA(:E)")});
        q.paramByName(QStringLiteral("E")).setNumber(company);
        q.execSQL();
    }

    // The document text follows from the key, so key 10 gives "Apuração 10".
    void addInconsistency(int company, const QString& date, int key, const QString& description) {
        exec(QStringLiteral("INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                            "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (?, ?, "
                            "?, ?, ?, ?)"),
             {company, date, key, QStringLiteral("Rateio"), QStringLiteral("Apuração %1").arg(key),
              description});
    }

    QChar m_thousand;
    QChar m_dateSeparator;
};

TEST_F(InconsistencyWindowTest, TheHeaderNamesEveryCompanyForCodeZeroAndTheServerDateTwice) {
    setCompany(0);
    TF_ProcessarContabilizacaoInconsistencia window;
    window.ensureCreated();
    EXPECT_EQ(window.sEmpresaContabil, QStringLiteral("<Todas>"));
    const QRegularExpressionMatch period =
        QRegularExpression(QStringLiteral("^(\\d\\d/\\d\\d/\\d{4}) a (\\d\\d/\\d\\d/\\d{4})$"))
            .match(window.sPeriodoContabil);
    // Must stop the test: without a match both captures are empty strings, and the comparison of
    // the two dates would pass.
    ASSERT_TRUE(period.hasMatch()) << window.sPeriodoContabil.toStdString();
    EXPECT_EQ(period.captured(1), period.captured(2));
    EXPECT_EQ(period.captured(1), db::FormatSettings::instance().formatDate(DataHoraServidor().date()));
    // Day 5 and month 3 differ and need padding, so swapped parts or a missing zero would show.
    EXPECT_EQ(TF_ProcessarContabilizacaoInconsistencia::periodoContabil(QDate(2024, 3, 5), QDate(2024, 3, 5)),
              QStringLiteral("05/03/2024 a 05/03/2024"));

    setCompany(1);
    TF_ProcessarContabilizacaoInconsistencia other;
    other.ensureCreated();
    EXPECT_EQ(other.sEmpresaContabil, NomeEmpresa(1));
    // Guards the comparison above, which would also hold if the lookup and the window both gave an
    // empty name.
    EXPECT_FALSE(other.sEmpresaContabil.isEmpty());
    EXPECT_NE(other.sEmpresaContabil, QStringLiteral("<Todas>"));

    // The header of the printed report carries both texts.
    const PageModel model = report::ReportLayout::layout(other.Relatorio().report());
    ASSERT_EQ(model.pageCount(), 1);
    EXPECT_EQ(model.page(0).textOf(QStringLiteral("ppEmpresa"))->text, other.sEmpresaContabil);
    EXPECT_EQ(model.page(0).textOf(QStringLiteral("ppPeriodo"))->text, other.sPeriodoContabil);
}

TEST_F(InconsistencyWindowTest, ALongDescriptionIsCutInTheGridAndPrintedWholeInWrappedLines) {
    QString description = QStringLiteral("Conta contábil não encontrada para o centro de custo.");
    // The first sentence has 53 characters and each round adds 50, so five rounds reach 303. That
    // is well past the 250 characters the grid shows.
    while (description.size() < 300)
        description += QStringLiteral(" Verifique o plano de contas e a tabela de rateio.");
    description += QStringLiteral("\n\nÚltima linha depois de uma linha em branco.");
    addInconsistency(1, QStringLiteral("2024-03-05"), 10, description);
    addInconsistency(1, QStringLiteral("2024-03-06"), 11, QStringLiteral("Curta."));
    TF_ProcessarContabilizacaoInconsistencia window;
    window.ensureCreated();

    grid::DataSetTableModel* model = window.cxGrid1DBTableView1->dataModel();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(0, 5)).toString(), description.left(250));

    const PageModel pages = report::ReportLayout::layout(window.Relatorio().report());
    ASSERT_EQ(pages.pageCount(), 1);
    const auto lines = pages.page(0).elementsOf(QStringLiteral("ppDESCRICAO_ERRO"));
    QStringList printed;
    for (const PageElement* line : lines) {
        printed << line->text;
        // Each line is measured in its own font; the half unit absorbs rounding in the metrics.
        EXPECT_LE(QFontMetricsF(line->font).horizontalAdvance(line->text), line->rect.width() + 0.5);
    }
    // Proves that the text was wrapped and that the positions read from the end of the list below
    // exist.
    ASSERT_GT(printed.size(), 4);
    EXPECT_EQ(printed.last(), QStringLiteral("Curta."));
    // The last line belongs to the second row. Without it, the list holds the first description
    // alone.
    printed.removeLast();
    // Every word, in order, with the empty line kept.
    EXPECT_EQ(printed.join(QLatin1Char(' ')).simplified(), QString(description).simplified());
    EXPECT_TRUE(printed.contains(QString()));
    // The blank line comes directly before the final sentence, so that sentence has to fit on one
    // printed line.
    EXPECT_EQ(printed.at(printed.size() - 2), QString());
    // Wrapped at word boundaries only: no line ends inside a word of the text.
    const QStringList words = QString(description).simplified().split(QLatin1Char(' '));
    for (const QString& line : printed) {
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(words.contains(word)) << word.toStdString();
    }
    // The second row starts below the last line of the first one.
    const auto keys = pages.page(0).elementsOf(QStringLiteral("ppCHAVE"));
    ASSERT_EQ(keys.size(), 2u);
    // Here the second row's line is still in the list, so the first row ends at the last element
    // but one. The 0.01 allows for rounding.
    EXPECT_GE(keys[1]->rect.top() + 0.01, lines[lines.size() - 2]->rect.bottom());
    EXPECT_EQ(keys[0]->text, QStringLiteral("10"));
}

TEST_F(InconsistencyWindowTest, TheFooterCountsRowsWithThousandsSeparators) {
    // The recursion counts from 1 and takes its last step at 1233, giving 1234 rows in one
    // statement. Four digits are needed for a thousands separator to appear.
    exec(QStringLiteral("INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                        "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1234) "
                        "SELECT 1, '2024-03-05', I, 'Rateio', 'Doc ' || I, 'Erro ' || I FROM N"));
    TF_ProcessarContabilizacaoInconsistencia window;
    EXPECT_EQ(window.cxGrid1DBTableView1->footerText(0), QStringLiteral("Total:1.234"));
}

TEST_F(InconsistencyWindowTest, PrintingGoesThroughThePrintDialogAndAFailureLeavesTheWindowUsable) {
    addInconsistency(1, QStringLiteral("2024-03-05"), 10, QStringLiteral("Conta não encontrada."));
    // Declared before the window, so an application created here is destroyed after it.
    std::unique_ptr<ui::Application> application;
    if (!ui::Application::current())
        application = std::make_unique<ui::Application>();
    std::optional<QString> failure;
    ui::Application::current()->setExceptionHandler(
        [&failure](QObject*, const std::exception& error) { failure = QString::fromUtf8(error.what()); });

    QTemporaryDir dir;
    TF_ProcessarContabilizacaoInconsistencia window;
    window.show();
    const QString pdf = dir.filePath(QStringLiteral("inconsistencias.pdf"));
    // Builds the reply to the print dialog: it sends the dialog's own printer to the given file
    // and accepts, so the window's printing code carries on as after a user's choice.
    auto answerWith = [](const QString& file) {
        return [file](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
            dialog->printer()->setOutputFileName(file);
            dialog->done(QDialog::Accepted);
        };
    };
    {
        // The watcher has to exist before the click, which does not return until the modal dialog
        // is closed.
        ModalWatcher watcher(answerWith(pdf));
        window.B_Imprime->click();
        EXPECT_EQ(watcher.answered(), QStringList{QStringLiteral("PrintDialog")});
    }
    EXPECT_FALSE(failure.has_value());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));

    {
        // The folders in this path do not exist in the temporary directory, so the file cannot be
        // created although the dialog was accepted.
        ModalWatcher watcher(answerWith(dir.filePath(QStringLiteral("nao/existe/inconsistencias.pdf"))));
        window.B_Imprime->click();
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains(QStringLiteral("inconsistencias.pdf"))) << failure->toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.B_Imprime->isEnabled());
    // The handler refers to the local failure variable, so it is removed before that variable goes
    // out of scope.
    ui::Application::current()->setExceptionHandler({});
}

} // namespace
} // namespace korva::test
