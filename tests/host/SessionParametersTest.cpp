// The rows korva-host leaves for the module in the session table: every parameter in its order,
// named and valued as given, whatever the value holds.
#include "host/SessionParameters.h"

#include "tests/support/StandInFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

class SessionParametersTest : public StandInFixture {
protected:
    // The defaulted comparison covers all three members; comparing the order exactly is sound
    // because small whole numbers have an exact double.
    struct Row {
        QString name;
        QString value;
        double order;
        bool operator==(const Row&) const = default;
    };

    std::vector<Row> rows() { return rows(connection()); }
    // Reads through the session it is given, which is how the tests tell one session's rows from
    // another's. N_VALUE sorts as a number, so row 10 follows row 9, not row 1. In LIKE only the
    // percent sign is a wildcard here; the asterisks are plain characters.
    std::vector<Row> rows(db::Connection& on) {
        std::vector<Row> found;
        QSqlQuery query =
            exec(on, QStringLiteral("SELECT NAME, C_VALUE, N_VALUE FROM TEMP.KORVA_SESSION WHERE "
                                    "NAME LIKE '*BDE*%' ORDER BY N_VALUE"));
        while (query.next())
            found.push_back(
                {query.value(0).toString(), query.value(1).toString(), query.value(2).toDouble()});
        return found;
    }
};

TEST_F(SessionParametersTest, WritesEveryParameterInItsOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> parameters;
    };
    // The user name holds a quote, a placeholder, a semicolon and a comment mark, and comes back
    // whole only if it is handled as data. The empty value matches a stored NULL as well, since a
    // null QString equals an empty one.
    const std::vector<Case> cases{
        {"one", {{"LANGUAGE", "2"}}},
        {"the host's three, a quote and an empty value among them",
         {{"LANGUAGE", "3"}, {"DEFAULT COMPANY", ""}, {"USER NAME", "O'Brien :NAME1 ; --"}}},
        {"twelve, so that row 1 is not mistaken for row 10 or 11",
         {{"P1", "a"},
          {"P2", "b"},
          {"P3", "c"},
          {"P4", "d"},
          {"P5", "e"},
          {"P6", "f"},
          {"P7", "g"},
          {"P8", "h"},
          {"P9", "i"},
          {"P10", "j"},
          {"P11", "k"},
          {"P12", "l"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one session, so rows of the case before would otherwise be read along
        // with this one's.
        exec(QStringLiteral("DELETE FROM TEMP.KORVA_SESSION"));
        host::writeSessionParameters(connection(), c.parameters);
        std::vector<Row> expected;
        // Orders count from 1: in the second case "USER NAME" has index 2 and is expected as
        // "*BDE*USER NAME" with order 3.
        for (std::size_t i = 0; i < c.parameters.size(); ++i)
            expected.push_back({QStringLiteral("*BDE*") + c.parameters[i].first, c.parameters[i].second,
                                static_cast<double>(i + 1)});
        EXPECT_EQ(rows(), expected);
    }
}

// Two hosts on one folder: each module takes over its own host's rows, and rows a host left behind
// (it ended before the module took them) reach no later session.
TEST_F(SessionParametersTest, EachSessionSeesOnlyTheRowsItsHostWrote) {
    const std::unique_ptr<db::Connection> other = openAnotherSession();
    host::writeSessionParameters(connection(), {{"LANGUAGE", "2"}});
    host::writeSessionParameters(*other, {{"LANGUAGE", "3"}, {"DEFAULT COMPANY", "7"}});
    EXPECT_EQ(rows(), (std::vector<Row>{{"*BDE*LANGUAGE", "2", 1}}));
    EXPECT_EQ(rows(*other), (std::vector<Row>{{"*BDE*LANGUAGE", "3", 1}, {"*BDE*DEFAULT COMPANY", "7", 2}}));

    // Stands for the module taking over its rows: emptying the first session must leave both rows
    // of the other.
    exec(QStringLiteral("DELETE FROM TEMP.KORVA_SESSION WHERE NAME LIKE '*BDE*%'"));
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(rows(*other).size(), 2u);

    // Opened while the other session still holds its two rows, so an empty result shows that they
    // do not leak.
    const std::unique_ptr<db::Connection> later = openAnotherSession();
    EXPECT_TRUE(rows(*later).empty());
}

// An empty list is accepted without an exception and leaves no prefixed row.
TEST_F(SessionParametersTest, NoParametersWriteNothing) {
    host::writeSessionParameters(connection(), {});
    EXPECT_TRUE(rows().empty());
}

} // namespace
} // namespace korva::test
