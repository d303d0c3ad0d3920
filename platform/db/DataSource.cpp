/*
 * Switches the linked query and signals only when it actually differs.
 */
#include "DataSource.h"

#include "Query.h"

namespace korva::db {

void DataSource::setDataSet(Query* query) {
    if (m_dataSet == query)
        return;
    m_dataSet = query;
    emit dataSetChanged(query);
}

} // namespace korva::db
