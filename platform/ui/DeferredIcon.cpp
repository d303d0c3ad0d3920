/*
 * Wraps a standard icon in an engine that at first holds only the widget and the icon's number.
 * Painting, pixmap and size requests go through icon(), which asks the style once and keeps the
 * answer for later requests.
 */
#include "DeferredIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QWidget>

namespace korva::ui {

namespace {

//! Hands every request to the style's icon, which it asks for on the first one.
class StandardIconEngine : public QIconEngine {
public:
    StandardIconEngine(QWidget* widget, QStyle::StandardPixmap which)
        : m_widget(widget)
        , m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("korva-deferred-standard"); }
    // QIcon owns the copy it asks for.
    QIconEngine* clone() const override { return new StandardIconEngine(m_widget, m_which); }

private:
    // The flag, not the icon, records that the style was asked, so even a null icon is not
    // requested again. A clone starts unresolved and asks for itself.
    const QIcon& icon() {
        if (!m_resolved) {
            // The guarded pointer is null once the widget is destroyed, and the application's
            // style then answers. An icon already resolved is kept either way.
            QStyle* const style = m_widget ? m_widget->style() : QApplication::style();
            m_icon = style->standardIcon(m_which, nullptr, m_widget);
            m_resolved = true;
        }
        return m_icon;
    }

    QPointer<QWidget> m_widget;
    const QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_resolved = false;
};

} // namespace

QIcon DeferredIcon::standard(QWidget* widget, QStyle::StandardPixmap which) {
    return QIcon(new StandardIconEngine(widget, which));
}

} // namespace korva::ui
