#pragma once

#include "DbExport.h"

#include <QObject>
#include <QPointer>

namespace korva::db {

class Query;

//! Links data-aware controls to a query; a control follows whichever query its data source names.
class KORVA_DB_EXPORT DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr)
        : QObject(parent) {}

    Query* dataSet() const { return m_dataSet; }
    void setDataSet(Query* query);

signals:
    void dataSetChanged(korva::db::Query* query);

private:
    QPointer<Query> m_dataSet;
};

} // namespace korva::db
