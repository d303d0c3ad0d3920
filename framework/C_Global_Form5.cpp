#include "C_Global_Form5.h"

#include <QVBoxLayout>

namespace korva {

namespace {

QVBoxLayout* windowColumn(QWidget* window) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : QDialog(parent)
    , m_layout(windowColumn(this))
    , m_strip(this)
    , Panel_ToolBar(m_strip.Panel_ToolBar)
    , Panel_TopToolBar(m_strip.Panel_TopToolBar)
    , ToolBar1(m_strip.ToolBar1)
    , Bevel_Panel(m_strip.Bevel_Panel)
    , Panel_Separator_1(m_strip.addSeparator(QStringLiteral("Panel_Separator_1"), 1)) {
    setObjectName(QStringLiteral("TF_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont designFont = font();
    // Font families are made at run time, not as literals: Qt's font cache keeps them after the
    // module is unloaded, and a literal's text would go with the library.
    designFont.setFamilies({QString::fromLatin1("MS Sans Serif"), QString::fromLatin1("Microsoft Sans Serif"),
                            QString::fromLatin1("DejaVu Sans")});
    designFont.setPointSize(8);
    setFont(designFont);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    m_layout->addWidget(Panel_ToolBar);
    resize(398, 210 + framework::ToolBarStrip::StripHeight);
}

TF_Global_Form5::~TF_Global_Form5() = default;

} // namespace korva
