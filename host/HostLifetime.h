#pragma once

#include <QObject>

namespace korva::host {

//! Decides when korva-host ends: when the user has closed the last window the module shows, or when
//! the host itself asks to (a screenshot taken). Qt's own rule (quit when the last primary window
//! closes) is switched off, so that no dialog's closing ends the host.
//!
//! An exit requested before the event loop runs (for instance from a timer that fired in the nested
//! event processing of a window's show handler) is kept, and exec() then returns at once: the exit
//! never depends on timing.
//!
//! @code
//! HostLifetime lifetime;
//! library.exApuracaoCusteio(false);
//! lifetime.windowsOpened();
//! return lifetime.exec();
//! @endcode
class HostLifetime : public QObject {
    Q_OBJECT
public:
    explicit HostLifetime(QObject* parent = nullptr);
    ~HostLifetime() override;
    HostLifetime(const HostLifetime&) = delete;
    HostLifetime& operator=(const HostLifetime&) = delete;

    //! The module's windows are open: from here on the host ends when none is visible any more
    //! (checked now, and each time a window hides).
    void windowsOpened();
    //! Ends the host with code. The first request wins; later ones (a window closing after a
    //! screenshot) are ignored.
    void requestExit(int code);
    bool exitRequested() const { return m_exitRequested; }
    int exitCode() const { return m_exitCode; }

    //! Runs the event loop until an exit is requested; returns at once when one already was.
    int exec();

    //! Whether a window the user sees is still open: a visible top-level window or dialog (popup
    //! menus and tool tips do not count).
    static bool anyWindowVisible();

signals:
    //! A top-level window was shown for the first time.
    void firstWindowShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkWindows();

    bool m_watching = false;
    bool m_checkPending = false;
    bool m_exitRequested = false;
    bool m_windowShown = false;
    int m_exitCode = 0;
};

} // namespace korva::host
