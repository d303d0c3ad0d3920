#pragma once

#include "server/SessionState.h"
#include "tests/support/StandInFixture.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace korva::server::costing::test {

inline constexpr qint64 kHead = 1;     // head-office company of the periods
inline constexpr double kPeriod = 100; // a period of kHead covering March 2024, open and not calculated

//! A fresh, empty stand-in database per test with one open period, and builders that write the few
//! master-data rows a test needs (values always bound).
class CostingFixture : public korva::test::StandInFixture {
protected:
    void SetUp() override;

    SessionState& session();

    //! A number from scalar(), NULL read as 0.
    double number(const QString& sql, const QVariantList& values = {});

    //! KORVA_CST.PKG_APURACAO_CUSTO.<routine>(id), through the connection as the client calls it.
    void call(const QString& routine, double id);

    void addBranch(qint64 head, qint64 branch, int coligada = 0);
    //! tipoCusto: "D", "I", or empty for an account that is not a cost account.
    void addAccount(qint64 code, const QString& tipoCusto);
    void addCostObject(qint64 code, const QString& classificacao);
    void addPosting(qint64 empresa, const QString& date, qint64 account, qint64 costObject, double valor);
    void addPeriod(double id, qint64 empresa, const QString& first, const QString& last);
    void addGroup(qint64 id, int order, double percent);
    void addMember(qint64 group, qint64 costObject);
    void addTarget(qint64 group, qint64 costObject, double weight);
    void addLine(qint64 id, qint64 empresa, qint64 costObject);
    void addProduction(qint64 line, const QString& date, double quantity);

    //! Sum of the period's movements matching an extra condition on the alias M.
    double movementTotal(const QString& condition, const QVariantList& values = {});
    qint64 movementCount(double period);

private:
    qint64 m_nextPosting = 1;
    qint64 m_nextProduction = 1;
};

} // namespace korva::server::costing::test
