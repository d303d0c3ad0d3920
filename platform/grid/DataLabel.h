#pragma once

#include "GridExport.h"

#include <QLabel>

namespace korva::db {
class DataSource;
}

namespace korva::grid {

class DataLink;

//! A label showing the display text of a field of a data source's current record. Emphasized, it
//! is bold navy, as the module's record headers are.
class KORVA_GRID_EXPORT DataLabel : public QLabel {
    Q_OBJECT
public:
    explicit DataLabel(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    void setFieldName(const QString& name);
    const QString& fieldName() const { return m_fieldName; }
    void setEmphasized(bool emphasized);
    bool isEmphasized() const { return m_emphasized; }

private:
    void refresh();

    DataLink* m_link;
    QString m_fieldName;
    bool m_emphasized = false;
};

} // namespace korva::grid
