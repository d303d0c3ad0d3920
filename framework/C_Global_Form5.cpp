#include "C_Global_Form5.h"

#include "platform/ui/WindowLook.h"

#include <QVBoxLayout>

namespace korva {

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : QDialog(parent)
    , m_layout(framework::WindowLook::column(this))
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
    framework::WindowLook::applyDesignFont(this);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    m_layout->addWidget(Panel_ToolBar);
    resize(398, 210 + framework::ToolBarStrip::StripHeight);
}

TF_Global_Form5::~TF_Global_Form5() = default;

} // namespace korva
