#include "PostingSums.h"

#include "PeriodScope.h"
#include "server/SqliteStatement.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <unordered_map>

namespace korva::server::costing {

namespace {

constexpr const char* selectCostAccounts =
    "SELECT CODIGO_CONTA_CONTABIL, TIPO_CUSTO FROM KORVA_FIS.CONTA_CONTABIL WHERE TIPO_CUSTO IN ('D', 'I')";

constexpr const char* selectPostings =
    "SELECT L.CODIGO_EMPRESA, L.CODIGO_OBJETO_CUSTO, L.CODIGO_CONTA_CONTABIL, L.VALOR"
    "  FROM KORVA_FIS.LANCAMENTO_CONTABIL L"
    " WHERE L.CODIGO_EMPRESA IN " KORVA_PERIOD_COMPANIES "   AND L.DATA >= :INICIO AND L.DATA < :FIM";

// A cost object and ledger account within one company.
struct ObjectAccount {
    qint64 costObject = 0;
    qint64 account = 0;
    bool operator==(const ObjectAccount&) const = default;
};

struct ObjectAccountHash {
    std::size_t operator()(const ObjectAccount& key) const noexcept {
        const std::hash<qint64> hash;
        const std::size_t seed = hash(key.costObject);
        return seed ^ (hash(key.account) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
    }
};

// The sums of one company, by cost object and account. The postings come company by company (the
// index leads with the company), so one company's table is small enough to stay in the processor's
// cache while its postings are summed, where one table of every key would not.
using CompanySums = std::unordered_map<ObjectAccount, PostingSum, ObjectAccountHash>;

//! The origin of each direct or indirect cost account, by account code.
std::unordered_map<qint64, char> costAccounts(sqlite3* db) {
    SqliteStatement select(db, selectCostAccounts);
    std::unordered_map<qint64, char> accounts;
    while (select.step()) {
        const auto* const type = sqlite3_column_text(select.get(), 1);
        accounts.emplace(select.toInt(0), static_cast<char>(type[0]));
    }
    return accounts;
}

} // namespace

std::vector<PostingSum> sumPostings(sqlite3* db, const CostingPeriod& period) {
    const std::unordered_map<qint64, char> accounts = costAccounts(db);
    std::map<qint64, CompanySums> sumsOfCompany;
    CompanySums* company = nullptr;
    qint64 companyCode = 0;
    SqliteStatement select(db, selectPostings);
    bindPeriodScope(select, period);
    sqlite3_stmt* const row = select.get();
    while (select.step()) {
        const auto account = accounts.find(sqlite3_column_int64(row, 2));
        if (account == accounts.end())
            continue;
        const qint64 empresa = sqlite3_column_int64(row, 0);
        if (company == nullptr || empresa != companyCode) {
            company = &sumsOfCompany[empresa];
            companyCode = empresa;
        }
        const ObjectAccount key{sqlite3_column_int64(row, 1), account->first};
        PostingSum& sum =
            company
                ->try_emplace(key, PostingSum{{empresa, key.costObject, key.account}, account->second, 0.0})
                .first->second;
        sum.amount += sqlite3_column_double(row, 3);
    }
    std::vector<PostingSum> ordered;
    for (const auto& [empresa, sums] : sumsOfCompany)
        for (const auto& entry : sums)
            ordered.push_back(entry.second);
    std::sort(ordered.begin(), ordered.end(),
              [](const PostingSum& a, const PostingSum& b) { return a.key < b.key; });
    return ordered;
}

} // namespace korva::server::costing
