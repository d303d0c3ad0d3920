#pragma once

#include "CostingPeriod.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct sqlite3;

namespace korva::server::costing {

//! Reads a costing period and writes its calculation and closing columns and its result rows.
class PeriodRepository {
public:
    explicit PeriodRepository(sqlite3* db)
        : m_db(db) {}

    std::optional<CostingPeriod> find(double id) const;
    //! find(), or the ORA-20001 refusal when there is no such period.
    CostingPeriod require(double id) const;

    void setCalculation(double id, const QDateTime& when, const QString& user) const;
    void clearCalculation(double id) const;
    void setClosing(double id, const QDateTime& when, const QString& user) const;
    void clearClosing(double id) const;
    //! Removes the period's cost movements and production-line results.
    void deleteResults(double id) const;

private:
    sqlite3* m_db;
};

} // namespace korva::server::costing
