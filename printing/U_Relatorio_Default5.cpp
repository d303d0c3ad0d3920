/*
 * Sets up a report page that derived reports build on, with a logo and title in the header band
 * and the issue time and page number in the footer band. The constructor places the items in
 * m_report, fills in their texts from the language table and hooks logo loading to the report and
 * to the header band. Callers set the title label before Prepare() or Pages(), since both copy its
 * text into the document title before m_report is laid out. Preview() shows the model that
 * Prepare() returns.
 */
#include "U_Relatorio_Default5.h"

#include "data/U_KORVA.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPreview.h"

namespace korva {

using report::ReportBand;
using report::ReportFonts;
using report::ReportItem;

namespace {

// Created with width 0 and auto size on, so a caller gives only the position and the text.
ReportItem* label(ReportBand* band, const QString& name, double left, double top, const QString& text) {
    ReportItem* item = band->add(name, ReportItem::Kind::Label, QRectF(left, top, 0, 17));
    item->setText(text);
    item->setAutoSize(true);
    item->setFont(ReportFonts::arial(10));
    return item;
}

ReportItem* systemData(ReportBand* band, const QString& name, ReportItem::Kind kind, double left,
                       double top) {
    ReportItem* item = band->add(name, kind, QRectF(left, top, 0, 17));
    item->setAutoSize(true);
    item->setFont(ReportFonts::arial(10));
    return item;
}

} // namespace

// The initialisers add bands and items to m_report, so m_report must be declared ahead of them in
// the class. Positions assume a right edge of 718: the title label runs from 561 to 561 + 157 =
// 718, and the lines from 0 to 718.
TF_Relatorio_Default5::TF_Relatorio_Default5(QObject* owner)
    : QObject(owner)
    , QRBand2(m_report.addBand(QStringLiteral("QRBand2"), ReportBand::Type::PageHeader, 56))
    , QRImage1(QRBand2->add(QStringLiteral("QRImage1"), ReportItem::Kind::Image, QRectF(4, 2, 145, 47)))
    , QRLabel1(QRBand2->add(QStringLiteral("QRLabel1"), ReportItem::Kind::Label, QRectF(561, 26, 157, 23)))
    , QRShape2(QRBand2->add(QStringLiteral("QRShape2"), ReportItem::Kind::Line, QRectF(0, 49, 718, 5)))
    , QRBand4(m_report.addBand(QStringLiteral("QRBand4"), ReportBand::Type::PageFooter, 33))
    , ShapeRodape(QRBand4->add(QStringLiteral("ShapeRodape"), ReportItem::Kind::Line, QRectF(0, 4, 718, 3)))
    , QRLabel4(
          label(QRBand4, QStringLiteral("QRLabel4"), 0, 8, QStringLiteral(" KORVA - Sistemas Corporativos")))
    , QRLabel5(label(QRBand4, QStringLiteral("QRLabel5"), 388, 8, QStringLiteral("Emissão:")))
    , QRSysData1(systemData(QRBand4, QStringLiteral("QRSysData1"), ReportItem::Kind::DateTime, 446, 8))
    , QRLabel6(label(QRBand4, QStringLiteral("QRLabel6"), 624, 8, QStringLiteral("Página:")))
    , QRSysData2(systemData(QRBand4, QStringLiteral("QRSysData2"), ReportItem::Kind::PageNumber, 672, 8))
    , siLang_F_Relatorio_Default5(this)
    , logoSource([] { return LogotipoEmpresa(); }) {
    setObjectName(QStringLiteral("F_Relatorio_Default5"));
    ui::LanguageTable& texts = siLang_F_Relatorio_Default5;
    texts.addString(QStringLiteral("IDS_0"), {"Visualização", "Vista previa", "Preview"});
    texts.addString(QStringLiteral("IDS_1"), {"Título do Relatório", "Título del informe", "Report title"});
    texts.addString(QStringLiteral("IDS_2"), {"Emissão:", "Emisión:", "Issued:"});
    texts.addString(QStringLiteral("IDS_3"), {"Página:", "Página:", "Page:"});
    m_report.setTitle(texts.string(QStringLiteral("IDS_0")));
    m_report.setPrintIfEmpty(true);
    // Replaces the Portuguese literals that the initialiser list gave the two footer labels.
    QRLabel5->setText(texts.string(QStringLiteral("IDS_2")));
    QRLabel6->setText(texts.string(QStringLiteral("IDS_3")));

    QRLabel1->setText(texts.string(QStringLiteral("IDS_1")));
    QRLabel1->setFont(ReportFonts::arial(14));
    QRLabel1->setAlignment(Qt::AlignRight);
    QRLabel1->setAutoSize(true);
    QRLabel1->setAlignToBand(true);
    QRLabel1->setBackground(Qt::white);
    // The page number keeps its right edge on the band's right edge (672 + 46 = 718).
    QRSysData2->setAutoSize(false);
    // The fixed width needs auto size off; systemData() had turned it on.
    QRSysData2->setWidth(46);
    QRSysData2->setAlignment(Qt::AlignRight);

    m_report.beforePrint = [this](report::Report& sender) {
        bool print = true;
        QuickRepBeforePrint(sender, print);
    };
    QRBand2->beforePrint = [this](ReportBand& sender) {
        bool print = true;
        QRBand2BeforePrint(sender, print);
    };
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

void TF_Relatorio_Default5::QuickRepBeforePrint(report::Report&, bool&) {
    CarregaLogotipo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint(ReportBand&, bool&) {
    CarregaLogotipo();
}

// The image's tag is the guard between the two hooks that call this: 0 means not yet attempted, 1
// attempted. A disabled image is left unmarked, so a later call can still load the logo once it is
// enabled.
void TF_Relatorio_Default5::CarregaLogotipo() {
    if (!QRImage1->isEnabled() || QRImage1->tag() != 0)
        return;
    // Marked first: later pages and later calls skip the work even when this attempt fails.
    QRImage1->setTag(1);
    try {
        // An empty logoSource gives a null image instead of a call that would throw. A source
        // assigned after the first attempt is not asked while the tag stays 1.
        QRImage1->setPicture(logoSource ? logoSource() : QImage());
    } catch (...) {
        // A logo that cannot be read never stops a report.
        QRImage1->setPicture(QImage());
    }
}

report::PageModel TF_Relatorio_Default5::Prepare(const QDateTime& issued) {
    m_report.setDocumentTitle(QRLabel1->text());
    return report::ReportLayout::layout(m_report, issued);
}

report::LayoutCursor TF_Relatorio_Default5::Pages(const QDateTime& issued) {
    m_report.setDocumentTitle(QRLabel1->text());
    return report::LayoutCursor(m_report, issued);
}

// Uses Prepare()'s default issue time and completes the layout before the preview is shown.
void TF_Relatorio_Default5::Preview(QWidget* parent) {
    report::ReportPreview::show(Prepare(), parent);
}

} // namespace korva
