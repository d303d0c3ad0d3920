/*
 * Builds the strip from nested frames and equips a window with a context menu. The constructor
 * creates the outer panel first, because the other frames are its children, and stacks them in a
 * column; addSpeedButton() and addSeparator() then append to the row inside ToolBar1, left to
 * right in call order. The widgets belong to their Qt parents, and a ToolBarStrip only points at
 * them. The free functions work on a menu the caller supplies: addMenuItem() fills it and
 * setContextMenu() makes the window open it.
 */
#include "ToolBarStrip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::ui {

namespace {

QFrame* whitePanel(QWidget* parent, const QString& name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    // Without filling, a plain child frame lets its parent show through and the white set below
    // would not appear.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

QHBoxLayout* buttonRow(QFrame* toolBar) {
    auto* row = new QHBoxLayout(toolBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // This stretch must stay the row's last item: it takes the spare width and keeps the buttons
    // at the left.
    row->addStretch(1);
    return row;
}

} // namespace

ToolBarStrip::ToolBarStrip(QWidget* parent)
    : Panel_ToolBar(whitePanel(parent, QStringLiteral("Panel_ToolBar")))
    , Panel_TopToolBar(whitePanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar")))
    , ToolBar1(whitePanel(Panel_ToolBar, QStringLiteral("ToolBar1")))
    , Bevel_Panel(new QFrame(Panel_ToolBar))
    , m_buttons(buttonRow(ToolBar1)) {
    Panel_ToolBar->setFixedHeight(StripHeight);
    Panel_TopToolBar->setFixedHeight(MarginHeight);
    ToolBar1->setFixedHeight(ToolBarHeight);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(BevelHeight);

    auto* column = new QVBoxLayout(Panel_ToolBar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel_TopToolBar);
    column->addWidget(ToolBar1);
    column->addStretch(1);
    column->addWidget(Bevel_Panel);
}

QColor ToolBarStrip::captionColour() {
    return {0, 0, 128};
}

QToolButton* ToolBarStrip::addSpeedButton(const QString& name, const QString& caption,
                                          const QString& hint) const {
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setFixedSize(ButtonWidth, ButtonHeight);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFocusPolicy(Qt::NoFocus); // speed buttons take no focus
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, captionColour());
    palette.setColor(QPalette::WindowText, captionColour());
    button->setPalette(palette);
    // count() - 1 is the index of the trailing stretch, so the button lands just before it: with
    // only the stretch present it goes to index 0, with two buttons already there to index 2.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    return button;
}

QFrame* ToolBarStrip::addSeparator(const QString& name, int width, int height) const {
    auto* separator = new QFrame(ToolBar1);
    separator->setObjectName(name);
    separator->setFrameShape(QFrame::NoFrame);
    separator->setFixedSize(width, height);
    m_buttons->insertWidget(m_buttons->count() - 1, separator);
    return separator;
}

QAction* addMenuItem(QWidget* window, QMenu* menu, const QString& name, const QString& caption,
                     const QList<QKeySequence>& shortcuts) {
    auto* item = new QAction(caption, window);
    item->setObjectName(name);
    item->setShortcuts(shortcuts);
    item->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(item);
    // The window is the item's parent and owns it; the menu only lists it.
    window->addAction(item);
    return item;
}

QAction* addMenuSeparator(QMenu* menu, const QString& name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

void setContextMenu(QWidget* window, QMenu* menu) {
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    // The window's grids show these items in their own context menu, below their export item.
    window->setProperty(WindowMenuProperty, QVariant::fromValue<QObject*>(menu));
    // The menu is the connection's context object, so the connection ends when the menu is
    // destroyed. The position arrives in window coordinates, while popup() expects screen
    // coordinates.
    QObject::connect(window, &QWidget::customContextMenuRequested, menu,
                     [window, menu](const QPoint& position) { menu->popup(window->mapToGlobal(position)); });
}

} // namespace korva::ui
