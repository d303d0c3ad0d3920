#pragma once

#include <QApplication>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace korva::test {

//! Answers the modal windows that open while it lives: once a modal window is shown and active and
//! its own event loop runs, the answer is called with it and must close it. A window the answer
//! leaves open fails the test and is closed. (A window closed while it is still being shown -- say
//! from a handler of its own that processes pending events -- would leave its event loop waiting
//! for ever.)
class ModalWatcher {
public:
    using Answer = std::function<void(QWidget* modal)>;

    explicit ModalWatcher(Answer answer)
        : m_answer(std::move(answer)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(0);
    }

    //! The object names of the modal windows answered, in order.
    const QStringList& answered() const { return m_answered; }

private:
    void poll() {
        QWidget* const modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || QThread::currentThread()->loopLevel() == 0)
            return;
        // Keys and shortcuts reach only the active window; the window system activates a new window
        // through an event of its own, which may come after this timer.
        if (!modal->isActiveWindow()) {
            modal->activateWindow();
            return;
        }
        m_answered << modal->objectName();
        m_answer(modal);
        if (modal->isVisible()) {
            ADD_FAILURE() << "the answer left " << modal->objectName().toStdString() << " open";
            modal->close();
        }
    }

    Answer m_answer;
    QTimer m_timer;
    QStringList m_answered;
};

} // namespace korva::test
