#pragma once

#include "platform/ui/ToolBarStrip.h"

#include <QDialog>

class QVBoxLayout;

namespace korva {

//! The root window design of the module's plain windows: the white tool-bar strip across the top
//! and nothing else. Descendants add their tool-bar items to ToolBar1 through toolBar() and their
//! content to windowLayout(), below the strip.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT

    QVBoxLayout* const m_layout;
    const framework::ToolBarStrip m_strip;

public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);
    ~TF_Global_Form5() override;

    QFrame* const Panel_ToolBar;
    QFrame* const Panel_TopToolBar;
    QFrame* const ToolBar1;
    QFrame* const Bevel_Panel;
    QFrame* const Panel_Separator_1;

    //! The window's layout: the strip first, the descendant's content after it.
    QVBoxLayout* windowLayout() const { return m_layout; }
    const framework::ToolBarStrip& toolBar() const { return m_strip; }
};

} // namespace korva
