/*
 * Lays out a printed list as three bands (page header, detail, page footer) of items placed in
 * millimetres, with captions taken from a three-language table. The constructor does nearly all
 * the work: it sets the page, fills the table, looks the captions up and then creates the items.
 * Two header values start empty and are filled by setHeader(), which the window calls through the
 * beforePrint hook, just before layout. The detail items name fields of the data set handed to the
 * constructor, so its statement and these names must agree.
 */
#include "InconsistencyReport.h"

#include "platform/report/ReportFonts.h"

namespace korva::errors {

using report::PageSetup;
using report::ReportBand;
using report::ReportFonts;
using report::ReportItem;

namespace {

double px(double mm) {
    return PageSetup::toPixels(mm);
}

//! An item placed in millimetres.
ReportItem* add(ReportBand* band, const QString& name, ReportItem::Kind kind, double left, double top,
                double width, double height) {
    // All four measures are converted here, so callers must pass millimetres and never pixels.
    return band->add(name, kind, QRectF(px(left), px(top), px(width), px(height)));
}

// A width of 0 or less asks for an item sized to its own text; a positive width is kept whatever
// the text.
ReportItem* text(ReportBand* band, const QString& name, ReportItem::Kind kind, double left, double top,
                 double width, const QFont& font, const QString& content = {}) {
    // The height is the font's pixel size plus 3 pixels, turned into millimetres only because
    // add() converts it back.
    ReportItem* item = add(band, name, kind, left, top, width, PageSetup::toMm(font.pixelSize() + 3));
    item->setFont(font);
    item->setText(content);
    item->setAutoSize(width <= 0);
    return item;
}

} // namespace

InconsistencyReport::InconsistencyReport(db::Query* dataSet)
    : m_language(nullptr)
    , m_header(m_report.addBand(QStringLiteral("ppHeaderBand1"), ReportBand::Type::PageHeader, px(38.1)))
    , m_detail(m_report.addBand(QStringLiteral("ppDetailBand1"), ReportBand::Type::Detail, px(3.704)))
    , m_footer(m_report.addBand(QStringLiteral("ppFooterBand1"), ReportBand::Type::PageFooter, px(5.027))) {
    // The sheet less its side margins leaves 210.079 - 6.35 - 6.35 = 197.379 mm across.
    m_report.pageSetup() = PageSetup(QSizeF(210.079, 296.863), QMarginsF(6.35, 6.35, 6.35, 19.05));
    // The table must be filled before the first translated() call below, since the captions are
    // looked up at once and stored in the items as plain text.
    addTranslations();
    const auto translated = [this](const char* id) { return m_language.string(QString::fromLatin1(id)); };
    m_report.setTitle(translated("IDS_0"));
    m_report.setDataSet(dataSet);
    // The hook captures this object's address, so the report must stay where it was built. It
    // tests beforePrint at print time, which lets the owner assign it after construction.
    m_report.beforePrint = [this](report::Report&) {
        if (beforePrint)
            beforePrint(*this);
    };

    const QFont title = ReportFonts::arial(14, true);
    const QFont italic = ReportFonts::arial(9, false, true);
    const QFont small = ReportFonts::arial(8);
    const QFont footer = ReportFonts::arial(9);

    // Auto-sized and right-aligned: its right edge stays at 196.85 mm.
    ReportItem* heading = text(m_header, QStringLiteral("ppLabel1"), ReportItem::Kind::Label, 0, 11.377, 0,
                               title, translated("IDS_0"));
    // text() was given width 0 and made the label auto-sized; only its height is kept here, while
    // the left edge goes to 0 and the width to 196.85 mm, giving the right alignment an edge to
    // work against.
    heading->setGeometry(QRectF(0, px(11.377), px(196.85), heading->geometry().height()));
    heading->setAlignment(Qt::AlignRight);
    add(m_header, QStringLiteral("ppLine1"), ReportItem::Kind::Line, 0.265, 18.256, 202.142, 0);
    text(m_header, QStringLiteral("ppLabel2"), ReportItem::Kind::Label, 0.794, 20.638, 0, italic,
         translated("IDS_1"));
    // The pointer is kept because the value arrives later, through setHeader(). The fixed width of
    // 113.242 mm means a longer name does not widen the item.
    m_empresa =
        text(m_header, QStringLiteral("ppEmpresa"), ReportItem::Kind::Label, 15.61, 20.638, 113.242, italic);
    text(m_header, QStringLiteral("ppLabel3"), ReportItem::Kind::Label, 2.117, 25.4, 0, italic,
         translated("IDS_2"));
    m_periodo =
        text(m_header, QStringLiteral("ppPeriodo"), ReportItem::Kind::Label, 15.61, 25.4, 67.733, italic);
    add(m_header, QStringLiteral("ppLine2"), ReportItem::Kind::Line, 0, 32.808, 202.142, 0);
    add(m_header, QStringLiteral("ppLine3"), ReportItem::Kind::Line, 0, 37.306, 202.142, 0);
    // The captions stand at 33.338 mm, between the rules at 32.808 and 37.306 mm. Their left edges
    // are set apart from the columns' own: the caption of CHAVE starts at 40.217 mm because its
    // values are right-aligned in a column ending at 30.956 + 17.463 = 48.419 mm.
    const std::vector<std::pair<double, QString>> captions{
        {0.794, translated("IDS_3")},  {13.229, translated("IDS_4")}, {40.217, translated("IDS_5")},
        {49.477, translated("IDS_6")}, {86.519, translated("IDS_7")}, {107.95, translated("IDS_8")}};
    int n = 0;
    for (const auto& [left, caption] : captions)
        text(m_header, QStringLiteral("ppTitulo%1").arg(++n), ReportItem::Kind::Label, left, 33.338, 0, small,
             caption);

    struct Column {
        const char* field;
        double left;
        double width;
        Qt::Alignment alignment;
    };
    const Column columns[] = {{"CODIGO_EMPRESA", 0.529, 11.113, Qt::AlignRight},
                              {"DATA", 13.229, 16.933, Qt::AlignLeft},
                              {"CHAVE", 30.956, 17.463, Qt::AlignRight},
                              {"ESPECIE", 49.213, 35.983, Qt::AlignLeft},
                              {"DOCUMENTO", 86.519, 20.638, Qt::AlignLeft}};
    for (const Column& column : columns) {
        // One string serves twice: "CHAVE" gives the item name ppCHAVE and the field to read.
        ReportItem* field = text(m_detail, QStringLiteral("pp") + QLatin1String(column.field),
                                 ReportItem::Kind::DataField, column.left, 0, column.width, small);
        field->setFieldName(QLatin1String(column.field));
        field->setAlignment(column.alignment);
    }
    // The whole description, as many lines as it needs; the band grows with it.
    ReportItem* description =
        text(m_detail, QStringLiteral("ppDESCRICAO_ERRO"), ReportItem::Kind::Memo, 107.95, 0, 85.461, small);
    // The printed list reads DESCRICAO_ERRO while the window's grid shows DESCRICAO, so the query
    // they share has to supply both.
    description->setFieldName(QStringLiteral("DESCRICAO_ERRO"));

    add(m_footer, QStringLiteral("ppLine4"), ReportItem::Kind::Line, 0, 0, 202.142, 0);
    text(m_footer, QStringLiteral("ppLabel4"), ReportItem::Kind::Label, 0, 0.529, 0, footer,
         QStringLiteral("Korva - Sistemas Corporativos - RB"));
    text(m_footer, QStringLiteral("ppLabel5"), ReportItem::Kind::Label, 138.377, 0.529, 0, footer,
         translated("IDS_9"));
    text(m_footer, QStringLiteral("ppSystemVariable1"), ReportItem::Kind::Date, 153.723, 0.529, 0, footer);
    text(m_footer, QStringLiteral("ppLabel6"), ReportItem::Kind::Label, 178.859, 0.529, 0, footer,
         translated("IDS_10"));
    // The width comes to 7.144 mm, and with right alignment a number of more digits grows to the
    // left from the edge at 202.142 mm.
    ReportItem* page = text(m_footer, QStringLiteral("ppSystemVariable2"), ReportItem::Kind::PageNumber,
                            194.998, 0.529, 202.142 - 194.998, footer);
    page->setAlignment(Qt::AlignRight);
}

void InconsistencyReport::addTranslations() {
    ui::LanguageTable& table = m_language;
    // Each entry lists Portuguese, Spanish and English in that order; the position alone tells the
    // language.
    table.addString(QStringLiteral("IDS_0"),
                    {"Relação Inconsistências Contabilização",
                     "Relación de inconsistencias de contabilización", "Accounting posting inconsistencies"});
    table.addString(QStringLiteral("IDS_1"), {"Empresa:", "Empresa:", "Company:"});
    table.addString(QStringLiteral("IDS_2"), {"Período:", "Período:", "Period:"});
    table.addString(QStringLiteral("IDS_3"), {"Empresa", "Empresa", "Company"});
    table.addString(QStringLiteral("IDS_4"), {"Data", "Fecha", "Date"});
    table.addString(QStringLiteral("IDS_5"), {"Chave", "Clave", "Key"});
    table.addString(QStringLiteral("IDS_6"), {"Espécie", "Especie", "Type"});
    table.addString(QStringLiteral("IDS_7"), {"Documento", "Documento", "Document"});
    table.addString(QStringLiteral("IDS_8"), {"Descrição", "Descripción", "Description"});
    table.addString(QStringLiteral("IDS_9"), {"Emissão:", "Emisión:", "Issued:"});
    table.addString(QStringLiteral("IDS_10"), {"Pag.:", "Pág.:", "Page:"});
}

// The texts must be set before layout, as pages already laid out are a separate model.
void InconsistencyReport::setHeader(const QString& empresa, const QString& periodo) {
    m_empresa->setText(empresa);
    m_periodo->setText(periodo);
}

} // namespace korva::errors
