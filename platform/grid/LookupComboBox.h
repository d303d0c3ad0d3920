#pragma once

#include "GridExport.h"

#include <QComboBox>
#include <QVariant>

namespace korva::db {
class DataSource;
}

namespace korva::grid {

class DataLink;

//! A drop-down list of the rows of a data source's query: each item shows the list field and
//! stands for the key field's value. Choosing an item moves the query to that row; setting the
//! key value from code does not. closeUp() is emitted every time the drop-down closes, after a
//! choice has been applied, whether or not the choice changed.
class KORVA_GRID_EXPORT LookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    void setKeyField(const QString& name);
    const QString& keyField() const { return m_keyField; }
    void setListField(const QString& name);
    const QString& listField() const { return m_listField; }

    //! The key of the shown item; invalid when none is shown.
    QVariant keyValue() const;
    //! Shows the item with that key (compared in the key field's kind), or none.
    void setKeyValue(const QVariant& key);

    void showPopup() override;
    void hidePopup() override;

signals:
    void closeUp();
    //! The user chose an item.
    void keyValueChosen(const QVariant& key);

private:
    void reload();
    void choose(int index);
    void emitPendingCloseUp();

    DataLink* m_link;
    QString m_keyField;
    QString m_listField;
    QVariant m_key;
    int m_loadedRows = -1;
    bool m_closePending = false;
    //! Whether the drop-down is open: Qt also hides the popup when the box itself is hidden (a page
    //! change), which is no close-up of the user's.
    bool m_popupOpen = false;
    bool m_reloading = false;
};

} // namespace korva::grid
