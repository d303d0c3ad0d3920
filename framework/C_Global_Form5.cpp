/*
 * Sets up the bare fixed-size dialog with its first tool-bar separator; the title, flags, colours
 * and size are defaults that a derived constructor, running later, can replace.
 */
#include "C_Global_Form5.h"

#include "platform/ui/WindowLook.h"

namespace korva {

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : BaseForm(parent)
    , Panel_Separator_1(toolBar().addSeparator(QStringLiteral("Panel_Separator_1"), 1)) {
    setObjectName(QStringLiteral("TF_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    // The strip's height is added on top, leaving 210 pixels below it.
    resize(398, 210 + ui::ToolBarStrip::StripHeight);
}

TF_Global_Form5::~TF_Global_Form5() = default;

} // namespace korva
