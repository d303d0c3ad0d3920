/*
 * Shows one trend series in a dialog and saves its chart as a picture or a PDF. The series and
 * heading are fixed at construction; what changes is the language, and each change replaces the
 * whole chart with one built from the same points and the newly active texts. Hovering a line maps
 * the pointer back to a point's index for the tool tip. The buttons ask for a path and pass it to
 * the save methods, which can also be called directly with a path and then show no file dialog.
 */
#include "TrendWindow.h"

#include "TrendExport.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageService.h"

#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <stdexcept>

namespace korva::costing {

namespace {

// Hands the object back with its own type, so that the const members can be created and named in
// the initialiser list.
template <class T> T* named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QToolButton* windowButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(QString::fromUtf8(caption));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// The window's strings in its translation table.
const char* const Title = "IDS_0";
// These ids are the keys under which addTranslations stores the strings and text looks them up;
// both sides must use the same constant.
const char* const Direct = "IDS_1";
const char* const Indirect = "IDS_2";
const char* const SaveImageTitle = "IDS_3";
const char* const SavePdfTitle = "IDS_4";
const char* const SaveFailed = "IDS_5";

// Adds the extension only when the name has none: "trend" becomes "trend.png", while "trend.jpg"
// stays as typed. Any text after the last dot counts as a suffix, so "trend.v2" is also left
// alone.
QString withExtension(const QString& path, const QString& extension) {
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + extension : path;
}

} // namespace

TrendWindow::TrendWindow(QWidget* owner, TrendSeries series, QString heading)
    : QDialog(owner)
    , ChartTendencia(named(new QChartView(this), "ChartTendencia"))
    , btnSalvarImagem(windowButton(this, "btnSalvarImagem", "Salvar PNG"))
    , btnSalvarPdf(windowButton(this, "btnSalvarPdf", "Salvar PDF"))
    , siLang_F_Tendencia(this)
    , m_series(std::move(series))
    , m_heading(std::move(heading)) {
    setObjectName(QStringLiteral("F_Tendencia"));
    setWindowTitle(QStringLiteral("Tendência"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(900, 560);
    ChartTendencia->setRenderHint(QPainter::Antialiasing);

    auto* column = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSalvarImagem);
    buttons->addWidget(btnSalvarPdf);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addWidget(ChartTendencia, 1);

    using ui::connectGuarded;
    connectGuarded(btnSalvarImagem, &QToolButton::clicked, this,
                   [this] { btnSalvarImagemClick(btnSalvarImagem); });
    connectGuarded(btnSalvarPdf, &QToolButton::clicked, this, [this] { btnSalvarPdfClick(btnSalvarPdf); });
    // The chart's title, line names and legend are plain strings copied in when it is built, so a
    // new language needs a new chart. The tool tip reads its texts at each call and needs nothing
    // here.
    connectGuarded(&ui::LanguageDispatcher::instance(), &ui::LanguageDispatcher::activeLanguageChanged, this,
                   [this] { rebuildChart(); });

    // The strings must be in the table before the first chart is built, because rebuildChart reads
    // its title and line names from there.
    addTranslations();
    rebuildChart();
}

TrendWindow::~TrendWindow() = default;

// Each entry lists its texts in the order Portuguese, Spanish, English; a new entry has to keep
// it.
void TrendWindow::addTranslations() {
    ui::LanguageTable& table = siLang_F_Tendencia;
    table.addWindowTitle({QStringLiteral("Tendência"), QStringLiteral("Tendencia"), QStringLiteral("Trend")});
    table.addText(QStringLiteral("btnSalvarImagem"),
                  {QStringLiteral("Salvar PNG"), QStringLiteral("Guardar PNG"), QStringLiteral("Save PNG")});
    table.addText(QStringLiteral("btnSalvarPdf"),
                  {QStringLiteral("Salvar PDF"), QStringLiteral("Guardar PDF"), QStringLiteral("Save PDF")});
    const auto add = [&table](const char* id, const char* pt, const char* es, const char* en) {
        table.addString(QString::fromLatin1(id),
                        {QString::fromUtf8(pt), QString::fromUtf8(es), QString::fromUtf8(en)});
    };
    add(Title, "Tendência", "Tendencia", "Trend");
    add(Direct, "Custos Diretos", "Costos directos", "Direct costs");
    add(Indirect, "Custos Indiretos", "Costos indirectos", "Indirect costs");
    add(SaveImageTitle, "Salvar a tendência como PNG", "Guardar la tendencia como PNG",
        "Save the trend as PNG");
    add(SavePdfTitle, "Salvar a tendência como PDF", "Guardar la tendencia como PDF",
        "Save the trend as PDF");
    // The %1 is replaced by the file's path when a save fails, so each translation has to contain
    // it.
    add(SaveFailed, "Não foi possível gravar o arquivo %1.", "No fue posible grabar el archivo %1.",
        "The file %1 could not be written.");
}

QString TrendWindow::text(const char* id) const {
    return siLang_F_Tendencia.string(QString::fromLatin1(id));
}

TrendTexts TrendWindow::texts() const {
    return {text(Direct), text(Indirect), text(Title)};
}

QString TrendWindow::pointToolTip(int index) const {
    return TrendChart::toolTip(m_series, texts(), index);
}

void TrendWindow::rebuildChart() {
    std::unique_ptr<QChart> chart = TrendChart::build(m_series, texts());
    // The hover handlers belong to the lines of this one chart and vanish with them, so they are
    // connected again for each new chart.
    for (QAbstractSeries* s : chart->series()) {
        if (auto* line = qobject_cast<QLineSeries*>(s))
            ui::connectGuarded(line, &QLineSeries::hovered, this, [this](const QPointF& point, bool over) {
                // The hovered position can lie between two points, so its x is rounded to the
                // nearest index: 2.4 shows point 2 and 2.6 shows point 3.
                if (over)
                    QToolTip::showText(QCursor::pos(), pointToolTip(qRound(point.x())), ChartTendencia);
                else
                    QToolTip::hideText();
            });
    }
    // The view takes the new chart and releases the one it showed before, which is ours to delete.
    const std::unique_ptr<QChart> previous(ChartTendencia->chart());
    // The old chart is deleted on leaving the function, after the view has let go of it. On the
    // first call that is the empty chart the view made for itself.
    ChartTendencia->setChart(chart.release());
}

// For a caption "Bolts" and a heading "Branch A" this gives "Trend - Bolts - Branch A" in English;
// an empty heading drops the last dash as well.
QString TrendWindow::pdfHeading() const {
    return text(Title) + QStringLiteral(" - ") + m_series.caption() +
           (m_heading.isEmpty() ? QString() : QStringLiteral(" - ") + m_heading);
}

void TrendWindow::saveImage(const QString& path) {
    try {
        TrendExport::savePng(*ChartTendencia->chart(), path);
    } catch (const std::runtime_error& error) {
        // The reason is appended after arg has put in the path, so a percent sign in it stays as
        // it is. Exceptions of other types are not handled here and pass on to the caller.
        ui::MessageService::instance().error(text(SaveFailed).arg(path) + QStringLiteral("\n\n") +
                                             QString::fromUtf8(error.what()));
    }
}

void TrendWindow::savePdf(const QString& path) {
    try {
        TrendExport::savePdf(*ChartTendencia->chart(), path, pdfHeading());
    } catch (const std::runtime_error& error) {
        ui::MessageService::instance().error(text(SaveFailed).arg(path) + QStringLiteral("\n\n") +
                                             QString::fromUtf8(error.what()));
    }
}

void TrendWindow::btnSalvarImagemClick(QObject*) {
    const QString path = QFileDialog::getSaveFileName(
        this, text(SaveImageTitle), QStringLiteral("tendencia.png"), QStringLiteral("PNG (*.png)"));
    // A cancelled dialog returns an empty path, and nothing is written.
    if (!path.isEmpty())
        saveImage(withExtension(path, QStringLiteral("png")));
}

void TrendWindow::btnSalvarPdfClick(QObject*) {
    const QString path = QFileDialog::getSaveFileName(
        this, text(SavePdfTitle), QStringLiteral("tendencia.pdf"), QStringLiteral("PDF (*.pdf)"));
    // As with the picture, an empty path means the user cancelled; otherwise the name gets "pdf"
    // if it has no extension.
    if (!path.isEmpty())
        savePdf(withExtension(path, QStringLiteral("pdf")));
}

} // namespace korva::costing
