#pragma once

#include "UiExport.h"

#include <QFrame>
#include <QString>

class QAction;
class QHBoxLayout;
class QMenu;
class QToolButton;
class QWidget;

namespace korva::ui {

//! The white tool-bar strip every window of the module carries at its top: a 37-pixel white panel
//! holding a 5-pixel margin, the tool bar of speed buttons and a bevel line as its lower border.
//! Speed buttons are flat, 65 x 26 pixels, with bold navy captions whose '&' letter is the
//! accelerator, the caption below the place of a glyph and the hint as tool tip.
class KORVA_UI_EXPORT ToolBarStrip {
public:
    static constexpr int StripHeight = 37;
    static constexpr int MarginHeight = 5;
    static constexpr int ToolBarHeight = 30;
    static constexpr int BevelHeight = 3;
    static constexpr int ButtonWidth = 65;
    static constexpr int ButtonHeight = 26;

    //! Builds the strip as a child of parent; place Panel_ToolBar in the parent's layout.
    explicit ToolBarStrip(QWidget* parent);

    QFrame* const Panel_ToolBar;
    QFrame* const Panel_TopToolBar;
    QFrame* const ToolBar1;
    QFrame* const Bevel_Panel;

    //! A speed button appended to the tool bar.
    QToolButton* addSpeedButton(const QString& name, const QString& caption, const QString& hint) const;
    //! A blank item of the given width appended to the tool bar (separators and dividers).
    QFrame* addSeparator(const QString& name, int width, int height = ButtonHeight) const;

    //! The navy of the speed buttons' captions.
    static QColor captionColour();

private:
    QHBoxLayout* const m_buttons;
};

//! A context-menu item with its design name, caption and shortcuts, added to the menu and to the
//! window, so that its shortcuts work anywhere in the window.
KORVA_UI_EXPORT QAction* addMenuItem(QWidget* window, QMenu* menu, const QString& name,
                                     const QString& caption, const QList<QKeySequence>& shortcuts);
//! A separator item of a context menu.
KORVA_UI_EXPORT QAction* addMenuSeparator(QMenu* menu, const QString& name);
//! Makes the menu the window's context menu.
KORVA_UI_EXPORT void setContextMenu(QWidget* window, QMenu* menu);
//! The window property holding the QMenu* that setContextMenu made the window's context menu, for
//! controls inside the window that show those items in a context menu of their own.
inline constexpr const char* WindowMenuProperty = "windowContextMenu";

} // namespace korva::ui
