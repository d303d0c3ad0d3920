#pragma once

#include "CostingFixture.h"
#include "platform/db/Statement.h"

#include <QStringList>
#include <map>

namespace korva::test {

//! The demo stand-in plus one small costing period of company 1 (900, January 2030) whose
//! results are written here by hand, so that every figure of the result views can be worked out:
//!
//! Cost objects: 9 "CUSTEIO TESTE" (level 0) above 901 "SETOR A" and 902 "SETOR B" (level 1);
//! 901001 "CELULA A1" and 901002 "CELULA A2" below 901, 902001 "CELULA B1" below 902. 901 has
//! costs of its own and lies above two cost objects with costs.
//!
//! Groups: 901 "GRUPO UM" (order 1, 100 %), 902 "GRUPO DOIS" (order 2, 50 %), 903 "GRUPO
//! TRANSF" (order 3, 100 %; transfers only).
//!
//! Movements (company 1 unless noted; accounts 3101 direct, 3201 indirect):
//!   1  901001 D 1000.00          8  901001 R  120.00 group 901, from 902001
//!   2  901001 I  200.00          9  902001 R -120.00 group 901
//!   3  901001 D  300.00 grp 901 10  902001 R  -80.00 group 903
//!   4  901001 I   50.00 grp 902 11  902001 D  700.00 company 11 (branch 02)
//!   5  901002 D  400.00         12  902001 I   60.00 company 13 (branch 120)
//!   6  901    I  150.00         13  901002 R   90.00 from 901001
//!   7  901    D   25.00 grp 901 14  901002 R  -30.00
//!
//! Production lines: 901 "LINHA ABATE" (company 1, type "M"), 902 "LINHA EMBUTIDOS" (company 1,
//! type "P"), 903 "LINHA FILIAL" (company 11, type "P", no cost base). Cost bases of unit 1:
//! 901 (1-15 Jan) and 902 (16-31 Jan) within the period, 903 (20 Dec - 10 Jan) outside it.
class ResultViewsFixture : public CostingFixture {
public:
    static constexpr int Period = 900;

protected:
    void SetUp() override {
        CostingFixture::SetUp();
        setCompany(1);
        insertSmallPeriod();
        db::FormatSettings::instance().setDecimalSeparator(QLatin1Char(','));
        db::FormatSettings::instance().setThousandSeparator(QLatin1Char('.'));
    }

    void insertSmallPeriod() {
        exec(QStringLiteral("INSERT INTO KORVA_CST.APURACAO_CUSTO (ID_APURACAO_CUSTO, CODIGO_EMPRESA, "
                            "DATA_INICIAL, DATA_FINAL) VALUES (900, 1, '2030-01-01', '2030-01-31')"));
        const char* const costObjects[][4] = {
            {"9", nullptr, "9", "CUSTEIO TESTE"},
            {"901", "9", "9.01", "SETOR A"},
            {"901001", "901", "9.01.001", "CELULA A1"},
            {"901002", "901", "9.01.002", "CELULA A2"},
            {"902", "9", "9.02", "SETOR B"},
            {"902001", "902", "9.02.001", "CELULA B1"},
        };
        for (const auto& o : costObjects)
            exec(QStringLiteral("INSERT INTO KORVA_GER.OBJETO_CUSTO VALUES (?, ?, ?, ?)"),
                 {QString::fromLatin1(o[0]).toInt(),
                  o[1] ? QVariant(QString::fromLatin1(o[1]).toInt()) : QVariant(), QString::fromLatin1(o[2]),
                  QString::fromLatin1(o[3])});
        exec(QStringLiteral("INSERT INTO KORVA_CST.GRUPO_RATEIO VALUES (901, 'GRUPO UM', 1, 100), "
                            "(902, 'GRUPO DOIS', 2, 50), (903, 'GRUPO TRANSF', 3, 100)"));
        // id, company, cost object, account, group, origin, amount, cost object of origin
        exec(QStringLiteral(
            "INSERT INTO KORVA_CST.APURACAO_MOVIMENTO (ID_APURACAO_MOVIMENTO, ID_APURACAO_CUSTO, "
            "CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, ID_GRUPO_RATEIO, ORIGEM, VALOR, "
            "CODIGO_OBJETO_ORIGEM) VALUES "
            "(900001, 900, 1, 901001, 3101, NULL, 'D', 1000.00, NULL),"
            "(900002, 900, 1, 901001, 3201, NULL, 'I', 200.00, NULL),"
            "(900003, 900, 1, 901001, 3101, 901, 'D', 300.00, NULL),"
            "(900004, 900, 1, 901001, 3201, 902, 'I', 50.00, NULL),"
            "(900005, 900, 1, 901002, 3101, NULL, 'D', 400.00, NULL),"
            "(900006, 900, 1, 901, 3201, NULL, 'I', 150.00, NULL),"
            "(900007, 900, 1, 901, 3101, 901, 'D', 25.00, NULL),"
            "(900008, 900, 1, 901001, 3201, 901, 'R', 120.00, 902001),"
            "(900009, 900, 1, 902001, 3201, 901, 'R', -120.00, NULL),"
            "(900010, 900, 1, 902001, 3201, 903, 'R', -80.00, NULL),"
            "(900011, 900, 11, 902001, 3101, NULL, 'D', 700.00, NULL),"
            "(900012, 900, 13, 902001, 3201, NULL, 'I', 60.00, NULL),"
            "(900013, 900, 1, 901002, 3201, NULL, 'R', 90.00, 901001),"
            "(900014, 900, 1, 901002, 3201, NULL, 'R', -30.00, NULL)"));
        exec(QStringLiteral("INSERT INTO KORVA_PCP.LINHA_PRODUCAO VALUES "
                            "(901, 'LINHA ABATE', 1, 'M', 901001), (902, 'LINHA EMBUTIDOS', 1, 'P', 901002), "
                            "(903, 'LINHA FILIAL', 11, 'P', 902001)"));
        exec(QStringLiteral("INSERT INTO KORVA_CST.BASE_CUSTO VALUES "
                            "(901, 1, '2030-01-01', '2030-01-15', 10, 12, NULL, 500, 300, 999),"
                            "(902, 1, '2030-01-16', '2030-01-31', NULL, 14, 450, 800, NULL, 250),"
                            "(903, 1, '2029-12-20', '2030-01-10', 99, 99, 9999, 9999, 9999, 9999)"));
        exec(QStringLiteral("INSERT INTO KORVA_CST.BASE_CUSTO_LINHA VALUES "
                            "(901, 902, 20, 21, NULL, 1000, 200, 5),"
                            "(903, 902, 99, 99, 9999, 9999, 9999, 9999),"
                            "(901, 901, 77, 77, 7777, 7777, 7777, 7777)"));
        exec(QStringLiteral("INSERT INTO KORVA_CST.APURACAO_LINHA VALUES "
                            "(9001, 900, 901, 901001, 12345.6, 15, 1234567.89, 280),"
                            "(9002, 900, 902, 901002, 5000, 19, 900, 250),"
                            "(9003, 900, 903, 902001, 100, 3, 70, 7)"));
    }

    //! A row of a query as text: numbers with two decimals (a point), empty values as "-".
    static QStringList rowText(db::Query& q, const QStringList& columns) {
        QStringList row;
        for (const QString& name : columns) {
            const db::Field& f = q.fieldByName(name);
            if (f.isNull())
                row << QStringLiteral("-");
            else if (f.kind() == db::FieldKind::Number)
                row << QString::number(f.asDouble(), 'f', 2);
            else
                row << f.asString();
        }
        return row;
    }
    //! Every row of a statement run with the parameters.
    static std::vector<QStringList> rowsOf(const db::Statement& statement,
                                           const std::map<QString, double>& params,
                                           const QStringList& columns) {
        db::Query q;
        q.setStatement(statement);
        for (const auto& [name, value] : params)
            q.paramByName(name).setNumber(value);
        q.open();
        std::vector<QStringList> rows;
        for (q.first(); !q.eof(); q.next())
            rows.push_back(rowText(q, columns));
        return rows;
    }
    //! The sum of a numeric column over every row.
    static double sumOf(db::Query& q, const QString& column) {
        double total = 0;
        for (q.first(); !q.eof(); q.next())
            total += q.fieldByName(column).asDouble();
        return total;
    }
};

} // namespace korva::test
