/*
 * Turns the plain tool-bar window into a resizable dialog that the user leaves by a button, a menu
 * item or Esc, all three bound to the same exit. Typed characters reach FormKeyPress, which leaves
 * the decision about Enter to EnterNavigation and only moves the focus itself.
 */
#include "C_Form5.h"

#include "EnterNavigation.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormHelpers.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace korva {

using framework::EnterNavigation;

TF_Single_Form5::TF_Single_Form5(QWidget* parent)
    : TF_Global_Form5(parent)
    , B_Sair(toolBar().addSpeedButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                      QStringLiteral("Fechar a tela")))
    , PopupMenu3(ui::named(new QMenu(this), QStringLiteral("PopupMenu3")))
    , Sair1(ui::addMenuItem(this, PopupMenu3, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                            {QKeySequence(Qt::Key_Escape)})) {
    setObjectName(QStringLiteral("TF_Single_Form5"));
    ui::setContextMenu(this, PopupMenu3);
    // Replaces the whole flag set of the base constructor, so its fixed-size hint is gone and the
    // size grip below can work.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    previewKeys();
    bindExit(B_Sair, Sair1);
}

TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::FormCreate(QObject* Sender) {
    TF_Global_Form5::FormCreate(Sender);
    // Windows already on the screen repaint before the descendant goes on building this one.
    ui::Application::processMessages();
}

void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key) {
    // True comes back only for Enter outside data grids and multi-line boxes, with Key already
    // nulled.
    if (EnterNavigation::handle(focusWidget(), Key, EnterNavigation::MultiLine::KeepsEnter))
        focusNextChild();
}

} // namespace korva
