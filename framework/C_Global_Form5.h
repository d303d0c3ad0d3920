#pragma once

#include "BaseForm.h"
#include "platform/ui/ToolBarStrip.h"

namespace korva {

//! The root window design of the module's plain windows: the white tool-bar strip across the top
//! and nothing else. Descendants add their tool-bar items to ToolBar1 through toolBar() and their
//! content to windowLayout(), below the strip; the life of the window (creation on first use, the
//! show, close and destroy handlers) comes from framework::BaseForm.
class TF_Global_Form5 : public framework::BaseForm {
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);
    ~TF_Global_Form5() override;

    QFrame* const Panel_Separator_1;
};

} // namespace korva
