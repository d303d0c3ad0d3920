#include "DirectCostPass.h"

#include "ApportionmentRules.h"
#include "BatchInsert.h"
#include "PeriodScope.h"
#include "PostingSums.h"
#include "SequenceBlock.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sqlite3.h>

namespace korva::server::costing {

namespace {

// The sums in one statement, amounts summed to cents.
constexpr const char* aggregate =
    "SELECT L.CODIGO_EMPRESA, L.CODIGO_OBJETO_CUSTO, L.CODIGO_CONTA_CONTABIL, C.TIPO_CUSTO AS ORIGEM,"
    "       ROUND(SUM(L.VALOR), 2) AS VALOR"
    "  FROM KORVA_FIS.LANCAMENTO_CONTABIL L"
    "  JOIN KORVA_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = L.CODIGO_CONTA_CONTABIL"
    " WHERE L.CODIGO_EMPRESA IN " KORVA_PERIOD_COMPANIES "   AND L.DATA >= :INICIO AND L.DATA < :FIM"
    "   AND C.TIPO_CUSTO IN ('D', 'I')"
    " GROUP BY L.CODIGO_EMPRESA, L.CODIGO_OBJETO_CUSTO, L.CODIGO_CONTA_CONTABIL, C.TIPO_CUSTO";

constexpr const char* insertMovements =
    "INSERT INTO KORVA_CST.APURACAO_MOVIMENTO (ID_APURACAO_MOVIMENTO, ID_APURACAO_CUSTO, CODIGO_EMPRESA,"
    "       CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, ID_GRUPO_RATEIO, ORIGEM, VALOR, CODIGO_OBJETO_ORIGEM)"
    " VALUES ";

//! An amount rounded to cents exactly as SQLite's ROUND(x, 2) rounds it: SQLite prints it with two
//! decimals with its own formatting and reads the digits back. The digits are the cents; the double
//! nearest to cents / 100, which the division gives, is what reading them back gives. Beyond 2^52 a
//! double has no fraction and ROUND leaves it as it is.
struct Cents {
    double value = 0;
    qint64 cents = 0;
};

Cents roundedToCents(double amount) {
    if (std::fabs(amount) > 4503599627370496.0)
        return {amount, std::llround(amount * 100.0)};
    char digits[64];
    sqlite3_snprintf(static_cast<int>(sizeof digits), digits, "%.2f", amount);
    char* const point = std::strchr(digits, '.');
    if (point != nullptr)
        std::memmove(point, point + 1, std::strlen(point));
    const qint64 cents = std::strtoll(digits, nullptr, 10);
    return {static_cast<double>(cents) / 100.0, cents};
}

} // namespace

const char* DirectCostPass::aggregateSql() {
    return aggregate;
}

DirectCosts DirectCostPass::run(const CostingPeriod& period, SequenceBlock& ids) const {
    const std::vector<PostingSum> sums = sumPostings(m_db, period);

    // Ids are numbered in the order of the keys, so that a run is reproducible.
    DirectCosts written;
    BatchInsert insert(m_db, QString::fromLatin1(insertMovements),
                       QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, NULL)"), 8);
    for (const PostingSum& sum : sums) {
        const Cents amount = roundedToCents(sum.amount);
        const std::optional<qint64> group = m_rules.groupOf(sum.key.costObject);
        insert.add(ids.next())
            .add(period.id)
            .add(sum.key.empresa)
            .add(sum.key.costObject)
            .add(sum.key.account)
            .add(group)
            .add(sum.origin)
            .add(amount.value)
            .endRow();
        if (group)
            written.memberBalances[sum.key] += amount.cents;
    }
    insert.finish();
    written.movements = static_cast<qint64>(sums.size());
    return written;
}

} // namespace korva::server::costing
