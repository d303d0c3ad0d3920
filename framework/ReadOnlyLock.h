#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <QPointer>
#include <vector>

namespace korva::framework {

//! The read-only lock of a record detail window shown to a user without the update right: it records
//! and disables the window's speed buttons and named menu items and makes its data grids read-only,
//! leaving out the exit button and exit item, and gives each its recorded state back on release.
//! Classes match exactly (a QToolButton, a QAction, a korva::grid::TableView), so a control of a
//! derived class is not locked. The window's own entry is whether its show handler was attached,
//! kept here as a flag. There is no fixed capacity.
class ReadOnlyLock {
public:
    //! Whether a lock is recorded (SavedObjectsCount at least 1).
    bool isRecorded() const { return m_recorded; }
    //! Recorded entries, the window's own entry 0 included; 0 when no lock is recorded.
    int count() const { return m_recorded ? static_cast<int>(m_entries.size()) + 1 : 0; }
    //! Whether the window's show handler was attached when the lock was recorded.
    bool showHandlerWasAttached() const { return m_showHandlerAttached; }

    //! Records the lockable controls owned by the window, in their order, and locks them. A lock
    //! already recorded keeps its first recorded states: its controls are only locked again.
    void apply(QObject* window, const std::vector<const QObject*>& exclusions, bool showHandlerAttached);
    //! Gives every recorded control its recorded state back and forgets the lock.
    void release();

private:
    enum class Kind { SpeedButton, MenuItem, DataGrid };
    struct Entry {
        QPointer<QObject> object;
        Kind kind;
        bool enabled = true;
        QAbstractItemView::EditTriggers editTriggers;
    };
    static void lock(const Entry& entry);

    std::vector<Entry> m_entries;
    bool m_recorded = false;
    bool m_showHandlerAttached = true;
};

} // namespace korva::framework
