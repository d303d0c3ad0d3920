/*
 * Offers the rows of a query as a drop-down list, showing one field and storing another as the
 * key. reload() rebuilds the items from the link's query and then selects the remembered key again
 * through setKeyValue(). A user's choice runs through choose(), which stores the key, moves the
 * query to the chosen row and emits keyValueChosen, followed by closeUp if a popup has just
 * closed. Item indices equal query row numbers, so items must stay in row order.
 */
#include "LookupComboBox.h"

#include "DataLink.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QScopedValueRollback>
#include <utility>

namespace korva::grid {

LookupComboBox::LookupComboBox(QWidget* parent)
    : QComboBox(parent)
    , m_link(new DataLink([this] { reload(); }, this)) {
    setEditable(false);
    // activated comes only from the user, so setting the index in code never reaches choose().
    connect(this, &QComboBox::activated, this, &LookupComboBox::choose);
}

void LookupComboBox::setDataSource(db::DataSource* source) {
    m_link->setDataSource(source);
}

void LookupComboBox::setKeyField(const QString& name) {
    m_keyField = name;
    m_loadedRows = -1;
    reload();
}

void LookupComboBox::setListField(const QString& name) {
    m_listField = name;
    m_loadedRows = -1;
    reload();
}

void LookupComboBox::reload() {
    // Fetching below may notify the link, which calls reload() again; the flag ends such a nested
    // call at once.
    if (m_reloading)
        return;
    const QScopedValueRollback guard(m_reloading, true);
    // Clearing and filling would otherwise emit index changes that no user made.
    const QSignalBlocker blocker(this);
    clear();
    m_loadedRows = -1;
    db::Query* query = m_link->query();
    if (!query || !query->isActive())
        return;
    const int keyIndex = query->fieldIndex(m_keyField);
    const int listIndex = query->fieldIndex(m_listField);
    if (keyIndex < 0 || listIndex < 0)
        return;
    ui::guarded(this, [&] {
        // A lookup list is short: it shows every row of its query.
        query->fetchAll();
        const db::Field& listField = query->field(listIndex);
        for (int row = 0; row < query->fetchedCount(); ++row)
            addItem(listField.displayTextOf(query->valueAt(row, listIndex)), query->valueAt(row, keyIndex));
        m_loadedRows = query->fetchedCount();
    });
    // m_key outlives the clearing, so the selection returns once a matching row is loaded.
    setKeyValue(m_key);
}

QVariant LookupComboBox::keyValue() const {
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

void LookupComboBox::setKeyValue(const QVariant& key) {
    // The key is kept even when no row matches; the index is then -1 and keyValue() returns an
    // invalid QVariant.
    m_key = key;
    int found = -1;
    db::Query* query = m_link->query();
    if (key.isValid() && query && query->isActive()) {
        if (db::Field* field = query->findField(m_keyField)) {
            ui::guarded(this, [&] {
                // Converted by the key field first, so that a key given in another type can equal
                // the stored item data.
                const QVariant wanted = field->convert(key);
                for (int i = 0; i < count() && found < 0; ++i) {
                    if (itemData(i) == wanted)
                        found = i;
                }
            });
        }
    }
    const QSignalBlocker blocker(this);
    setCurrentIndex(found);
}

void LookupComboBox::choose(int index) {
    ui::guarded(this, [this, index] {
        db::Query* query = m_link->query();
        // Stored before the query moves, so a reload set off by the move would select the new key.
        m_key = itemData(index);
        if (query && query->isActive() && index >= 0 && index < query->fetchedCount())
            query->moveTo(index);
    });
    emit keyValueChosen(m_key);
    // Emits closeUp here, after the key signal; the call queued by hidePopup() then finds the flag
    // cleared and does nothing.
    emitPendingCloseUp();
}

void LookupComboBox::showPopup() {
    m_popupOpen = true;
    QComboBox::showPopup();
}

void LookupComboBox::hidePopup() {
    QComboBox::hidePopup();
    // Only the first call after showPopup() goes on, which gives one closeUp for each opening.
    if (!std::exchange(m_popupOpen, false))
        return;
    // A choice made in the drop-down is applied right after it closes; closeUp waits for it so
    // that its handlers see the chosen key.
    m_closePending = true;
    QMetaObject::invokeMethod(this, &LookupComboBox::emitPendingCloseUp, Qt::QueuedConnection);
}

// Reached from choose() after a choice, or from the event loop when the list was dismissed without
// one.
void LookupComboBox::emitPendingCloseUp() {
    if (!m_closePending)
        return;
    m_closePending = false;
    emit closeUp();
}

} // namespace korva::grid
