// The deferred standard icon: the style is asked for it on the first drawing or measuring only,
// once, and what is drawn is the style's own icon.
#include "platform/ui/DeferredIcon.h"

#include <QApplication>
#include <QIcon>
#include <QProxyStyle>
#include <QToolButton>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

//! The application's style, counting the standard icons asked of it.
class CountingStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        ++asked;
        return QProxyStyle::standardIcon(which, option, widget);
    }
    mutable int asked = 0;
};

TEST(DeferredIconTest, TheStyleIsAskedOnTheFirstUseOnlyAndDrawsTheSame) {
    CountingStyle counting; // outlives the button, which does not own it
    CountingStyle* const style = &counting;
    QToolButton button;
    button.setStyle(style);

    const QIcon deferred = ui::DeferredIcon::standard(&button, QStyle::SP_FileDialogDetailedView);
    button.setIcon(deferred);
    button.setIconSize(QSize(24, 24));
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(style->asked, 0);

    const QImage drawn = button.icon().pixmap(QSize(24, 24)).toImage();
    EXPECT_EQ(style->asked, 1);
    const QImage again = button.icon().pixmap(QSize(16, 16)).toImage();
    EXPECT_EQ(style->asked, 1);

    const QIcon direct = style->standardIcon(QStyle::SP_FileDialogDetailedView, nullptr, &button);
    EXPECT_FALSE(drawn.isNull());
    EXPECT_TRUE(drawn == direct.pixmap(QSize(24, 24)).toImage());
    EXPECT_TRUE(again == direct.pixmap(QSize(16, 16)).toImage());
    EXPECT_EQ(button.icon().actualSize(QSize(24, 24)), direct.actualSize(QSize(24, 24)));
}

TEST(DeferredIconTest, AnIconWhoseWidgetIsGoneTakesTheApplicationsStyle) {
    QIcon icon;
    {
        QToolButton button;
        icon = ui::DeferredIcon::standard(&button, QStyle::SP_DialogOkButton);
    }
    const QIcon direct = QApplication::style()->standardIcon(QStyle::SP_DialogOkButton);
    EXPECT_TRUE(icon.pixmap(QSize(16, 16)).toImage() == direct.pixmap(QSize(16, 16)).toImage());
}

} // namespace
} // namespace korva::test
