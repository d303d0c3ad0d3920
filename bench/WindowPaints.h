#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace korva::bench {

//! Counts the paint events of one window's widgets, the window known by its object name (a wait
//! may build it), so that a timed wait ends once the window has painted what it shows and does not
//! paint it a second time inside the wait.
class WindowPaints : public QObject {
public:
    explicit WindowPaints(QString windowName);
    ~WindowPaints() override;
    WindowPaints(const WindowPaints&) = delete;
    WindowPaints& operator=(const WindowPaints&) = delete;

    //! Ends a wait as the user meets it: the work the action left posted for the event loop
    //! (deferred layouts, queued geometry updates, the repaint) done. A window the platform did not
    //! repaint by itself is painted once here.
    void settle(QWidget& window) const;

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    const QString m_windowName;
    int m_count = 0;
};

} // namespace korva::bench
