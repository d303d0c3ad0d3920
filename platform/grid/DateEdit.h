#pragma once

#include "GridExport.h"

#include <QDate>
#include <QLineEdit>

namespace korva::db {
class DataSource;
class Field;
} // namespace korva::db

namespace korva::grid {

class DataLink;

//! A date box bound to a date field of a data source's query. It shows and reads dates in the
//! module's short date pattern (dd/mm/yyyy). The first change puts the query in edit state, as
//! any data-aware control does, and each complete date typed is written to the field at once
//! (an emptied box clears it). Read-only, it takes the button-face background instead of the
//! window colour. focusEntered and focusLeft let windows run their enter and exit handlers.
class KORVA_GRID_EXPORT DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    void setFieldName(const QString& name);
    const QString& fieldName() const { return m_fieldName; }

    //! The date shown; invalid when the box is empty or incomplete.
    QDate date() const;

signals:
    void focusEntered();
    void focusLeft();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    db::Field* boundField() const;
    void refresh();
    void write(const QString& text);
    void applyReadOnlyColour();
    bool isBlank() const;

    DataLink* m_link;
    QString m_fieldName;
    bool m_writing = false;
};

} // namespace korva::grid
