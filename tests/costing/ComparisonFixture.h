#pragma once

#include "ResultViewsFixture.h"
#include "platform/db/Query.h"
#include "statements/ComparisonStatements.h"

#include <ostream>

//! Texts print as texts in a failure's message.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace korva::test {

//! The small period of ResultViewsFixture (900, January 2030) as the other period, and a second
//! small period of company 1 (901, February 2030) as this period, both marked calculated. Group
//! 901 is renamed "GRUPO UM NOVO" before February (the name is the group's, so both sides show it).
//!
//! February's movements (company 1 unless noted; accounts 3101 direct, 3201 indirect):
//!   1  901001 D 1065.00            5  902    D   80.00 (no cost in January)
//!   2  901001 D  300.00 grp 901    6  901001 R  150.00 group 901, from 902001
//!   3  901001 I  263.00            7  902001 R -150.00 group 901
//!   4  901002 D  300.00            8  902001 D  700.00 company 11
//!
//! So for branch 1, by cost object (direct / indirect), this against the other period:
//!   901001  1365.00 / 263.00  against  1300.00 / 250.00  (+5.00 % exactly, +5.20 %)
//!   901002   300.00 /   0.00  against   400.00 /   0.00  (-25 %)
//!   901                       against    25.00 / 150.00  (January only)
//!   902       80.00 /   0.00                              (February only)
//! by group: 901 D 300 R+ 150 R- -150 total 450 against D 325 R+ 120 R- -120 total 445; 902 and
//! 903 in January only. Production lines: 901 D 1234567.89 I 294 (+5 % exactly) qty 12000; 902 in
//! January only; 903 (company 11) D 77 I 7 qty 110 against D 70 I 7 qty 100.
class ComparisonFixture : public ResultViewsFixture {
public:
    static constexpr int ThisPeriod = 901;
    static constexpr int OtherPeriod = 900;

protected:
    void SetUp() override {
        ResultViewsFixture::SetUp();
        insertFebruary();
    }

    //! Opens the comparison statement of a dimension on two periods for a branch filter.
    static void openComparison(db::Query& statement, costing::ComparisonKind kind, double thisPeriod,
                               double otherPeriod, double branch) {
        statement.setStatement(costing::comparisonStatement(kind));
        statement.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(thisPeriod);
        statement.paramByName(QStringLiteral("ID_APURACAO_OUTRA")).setNumber(otherPeriod);
        statement.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(branch);
        statement.open();
    }

    void insertFebruary() {
        exec(QStringLiteral("INSERT INTO KORVA_CST.APURACAO_CUSTO (ID_APURACAO_CUSTO, CODIGO_EMPRESA, "
                            "DATA_INICIAL, DATA_FINAL) VALUES (901, 1, '2030-02-01', '2030-02-28')"));
        exec(QStringLiteral("UPDATE KORVA_CST.APURACAO_CUSTO SET DATA_APURACAO = '2030-03-01 10:00:00', "
                            "USUARIO_APURACAO = 'KORVA' WHERE ID_APURACAO_CUSTO IN (900, 901)"));
        exec(QStringLiteral("UPDATE KORVA_CST.GRUPO_RATEIO SET DESCRICAO = 'GRUPO UM NOVO' "
                            "WHERE ID_GRUPO_RATEIO = 901"));
        exec(QStringLiteral(
            "INSERT INTO KORVA_CST.APURACAO_MOVIMENTO (ID_APURACAO_MOVIMENTO, ID_APURACAO_CUSTO, "
            "CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, ID_GRUPO_RATEIO, ORIGEM, VALOR, "
            "CODIGO_OBJETO_ORIGEM) VALUES "
            "(901001, 901, 1, 901001, 3101, NULL, 'D', 1065.00, NULL),"
            "(901002, 901, 1, 901001, 3101, 901, 'D', 300.00, NULL),"
            "(901003, 901, 1, 901001, 3201, NULL, 'I', 263.00, NULL),"
            "(901004, 901, 1, 901002, 3101, NULL, 'D', 300.00, NULL),"
            "(901005, 901, 1, 902, 3101, NULL, 'D', 80.00, NULL),"
            "(901006, 901, 1, 901001, 3201, 901, 'R', 150.00, 902001),"
            "(901007, 901, 1, 902001, 3201, 901, 'R', -150.00, NULL),"
            "(901008, 901, 11, 902001, 3101, NULL, 'D', 700.00, NULL)"));
        exec(QStringLiteral("INSERT INTO KORVA_CST.APURACAO_LINHA VALUES "
                            "(9011, 901, 901, 901001, 12000, 14, 1234567.89, 294),"
                            "(9013, 901, 903, 902001, 110, 3, 77, 7)"));
    }
};

} // namespace korva::test
