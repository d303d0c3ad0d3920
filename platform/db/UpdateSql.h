#pragma once

#include "DbExport.h"
#include "Statement.h"

#include <QObject>

namespace korva::db {

//! The statements that write a query's cached changes: insert, modify and delete, with ":NAME" for
//! a field's new value and ":OLD_NAME" for the value it had when read.
class KORVA_DB_EXPORT UpdateSql : public QObject {
    Q_OBJECT
public:
    explicit UpdateSql(QObject* parent = nullptr)
        : QObject(parent) {}

    Statement insertSql;
    Statement modifySql;
    Statement deleteSql;
};

} // namespace korva::db
