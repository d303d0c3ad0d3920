// Feeds the filter and lookup composers random and hostile input (quotes, comment openers,
// semicolons, NUL and control characters, very long and non-Latin text, wildcards, hostile column
// names) and checks every statement they compose on SQLite with double-quoted string literals off:
// either the composer refuses the input or the statement fails to compile, or it is exactly one
// statement whose rows are those of the same criteria with the values bound as parameters (on a
// table that holds the value itself and rows an injected condition would add). Anything else is an
// escape. Prints the inputs tried and the escapes found.
//
//   fuzz_search_composers [ITERATIONS] [SEED]      (defaults: 1000000, 20261215)

#include "BenchMain.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/SqlQuoting.h"
#include "statements/FilterComposer.h"
#include "statements/LookupStatement.h"
#include "statements/TypedDate.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

using korva::db::FieldKind;
using korva::search::CaseOption;
using korva::search::FilterComposer;
using korva::search::FilterCriterion;
using korva::search::LookupStatement;

namespace {

// TO_DATE('dd/mm/yyyy', 'DD-MM-YYYY') as text 'yyyy-mm-dd', enough to compare dates.
void toDate(sqlite3_context* context, int, sqlite3_value** argv) {
    // The second argument is ignored, since the text is always read as day, month, year. A null
    // argument is read as empty text, and text that is no date, such as 31/02/2024, gives empty
    // text rather than SQL NULL. Year-first output makes text order the same as date order, which
    // the comparisons with the DATA column need.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QDate date = QDate::fromString(QString::fromUtf8(text ? text : ""), QStringLiteral("dd/MM/yyyy"));
    const QByteArray iso = date.toString(Qt::ISODate).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because iso is gone when the
    // function returns.
    sqlite3_result_text(context, iso.constData(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
}

// Each round draws one value, fills the table around it, then lets a composer write a statement
// with the value inside the text while the class builds a peer with the value bound. Every round
// ends as refused, failed to compile, compared or reported; a comparison whose rows differ counts
// both as compared and as an escape.
class Fuzzer {
public:
    explicit Fuzzer(unsigned seed)
        : m_random(seed) {
        sqlite3_open(":memory:", &m_db);
        // With these two options on, SQLite would read a double-quoted name that matches no column
        // as a string. A hostile column name would then compile, and lookupRound, which expects it
        // not to, would report it.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        // Composed text and bound peer both call this one function, so a date means the same on
        // either side.
        sqlite3_create_function(m_db, "TO_DATE", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, toDate,
                                nullptr, nullptr);
        // The column names and types are repeated in the field list of filterRound and the name
        // list of lookupRound, so a change here has to be made there too.
        exec("CREATE TABLE T (\"NOME\" TEXT, \"VALOR\" REAL, \"DATA\" TEXT)");
    }
    // sqlite3_close refuses while a prepared statement is still open, so fillTable and run
    // finalize theirs on every path.
    ~Fuzzer() { sqlite3_close(m_db); }

    long long tried = 0;
    long long refused = 0;
    long long failedToCompile = 0;
    long long compared = 0;
    long long escapes = 0;

    void round() {
        const QString value = hostile();
        // The table is refilled before composing, because the rows that should match depend on
        // this round's value.
        fillTable(value);
        if (m_random() % 2 == 0)
            filterRound(value);
        else
            lookupRound(value);
        ++tried;
    }

private:
    // Only for the fixed statements of this class. sqlite3_exec would run every statement in a
    // text, so composed text goes through run, which compiles the first one and looks at what is
    // left.
    void exec(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

    // Joins 0 to 11 parts, so the empty string occurs as well. Of eight draws, on average one is a
    // control character, one a printable ASCII character (0x20 to 0x7E) and six come from the list
    // of pieces.
    QString hostile() {
        // 01/02/2024 and 29/02/2024 are the dates of two rows in fillTable, so date criteria can
        // find something; 31/02/2024 looks like a date but does not exist.
        static const QStringList pieces{"'",
                                        "''",
                                        "\"",
                                        "--",
                                        "/*",
                                        "*/",
                                        ";",
                                        "%",
                                        "_",
                                        ",",
                                        " ",
                                        "  ",
                                        "\t",
                                        "\n",
                                        "\r",
                                        "0",
                                        "1",
                                        "-",
                                        "+",
                                        ".",
                                        "9",
                                        "OR 1=1",
                                        "' OR '1'='1",
                                        "'); DROP TABLE T; --",
                                        "AND",
                                        "UNION SELECT",
                                        "ç",
                                        "ã",
                                        "日本",
                                        "Ω",
                                        "\xF0\x9F\x98\x80",
                                        "NULL",
                                        ")",
                                        "(",
                                        "\\",
                                        "01/02/2024",
                                        "29/02/2024",
                                        "31/02/2024",
                                        "ALFA"};
        QString s;
        const int length = static_cast<int>(m_random() % 12);
        for (int i = 0; i < length; ++i) {
            switch (m_random() % 8) {
            case 0:
                s += QChar(static_cast<char16_t>(m_random() % 32)); // NUL and control characters
                break;
            case 1:
                s += QChar(static_cast<char16_t>(0x20 + m_random() % 0x5F));
                break;
            default:
                s += pieces.at(static_cast<qsizetype>(m_random() % static_cast<unsigned>(pieces.size())));
            }
        }
        // About one value in 200 is stretched. Ten characters are repeated 2000 / 11 + 1 = 182
        // times, giving 1820. The + 1 in the divisor keeps an empty string from dividing by zero;
        // it stays empty.
        if (m_random() % 200 == 0)
            s = s.repeated(2000 / (s.size() + 1) + 1); // very long
        return s;
    }

    // The value itself, a row any injected condition would add, a null and numbers.
    void fillTable(const QString& value) {
        exec("DELETE FROM T");
        sqlite3_stmt* insert = nullptr;
        // The value enters the table through parameters, so no quoting of its own can alter the
        // data that both statements are compared on.
        sqlite3_prepare_v2(m_db, "INSERT INTO T VALUES (?, ?, ?)", -1, &insert, nullptr);
        // Trimmed, because the bound peers compare with the trimmed value too.
        const QByteArray v = value.trimmed().toUtf8();
        const QByteArray upper = value.trimmed().toUpper().toUtf8();
        const auto row = [&](const QByteArray& nome, double valor, const char* data) {
            // The explicit length keeps a NUL inside the value from cutting it short.
            sqlite3_bind_text(insert, 1, nome.constData(), static_cast<int>(nome.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 2, valor);
            sqlite3_bind_text(insert, 3, data, -1, SQLITE_STATIC);
            sqlite3_step(insert);
            // A reset keeps the old bindings, so each row has to bind all three columns again.
            sqlite3_reset(insert);
        };
        row(v, value.trimmed().toDouble(), "2024-02-01");
        // SQLite's built-in Upper changes ASCII letters only, while Qt also turns ç into Ç.
        // Storing the text already in Qt's upper case gives an upper-case search for such letters
        // a row to find.
        row(upper, 1, "2024-02-29");
        row("zz", -3, "2023-01-01");
        // The all-null row gives IS NULL something to return; without it both sides would be empty
        // and the comparison would show nothing.
        sqlite3_bind_null(insert, 1);
        sqlite3_bind_null(insert, 2);
        sqlite3_bind_null(insert, 3);
        sqlite3_step(insert);
        sqlite3_finalize(insert);
    }

    // Rows of a statement as text, or nullopt when it does not compile to exactly one statement.
    enum class Run { Rows, NoCompile, Trailing };
    Run run(const QByteArray& sql, const std::vector<QByteArray>& binds, std::vector<std::string>& rows) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        // Text that is empty or only a comment compiles with SQLITE_OK but yields no statement,
        // hence the second test. Finalizing a null statement does nothing.
        if (sqlite3_prepare_v2(m_db, sql.constData(), static_cast<int>(sql.size()), &stmt, &tail) !=
                SQLITE_OK ||
            stmt == nullptr) {
            sqlite3_finalize(stmt);
            return Run::NoCompile;
        }
        // Built from a pointer and a length, so a NUL and the text behind it stay in the rest. A
        // NUL is not among the blanks skipped below, so it counts as trailing text, as does a
        // comment after a semicolon.
        const std::string rest(tail, sql.constData() + sql.size() - tail);
        if (rest.find_first_not_of(" \t\r\n") != std::string::npos) {
            sqlite3_finalize(stmt);
            return Run::Trailing;
        }
        // SQLite numbers parameters from 1. The composed statement is run with an empty list, so
        // only the peer binds anything.
        for (std::size_t i = 0; i < binds.size(); ++i)
            sqlite3_bind_text(stmt, static_cast<int>(i + 1), binds[i].constData(),
                              static_cast<int>(binds[i].size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string r;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // The text is fetched before its byte count, because fetching may convert a number
                // to text and the count must be that of the converted form.
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                r += t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))) : "<null>";
                r += '|';
            }
            // Rows are kept in the order SQLite returns them, so judge compares order and number
            // as well as content.
            rows.push_back(r);
        }
        sqlite3_finalize(stmt);
        return Run::Rows;
    }

    // The composed text runs first, and if it does not compile the peer is not run at all.
    void judge(const QString& composed, const QString& bound, const std::vector<QByteArray>& binds) {
        std::vector<std::string> literalRows;
        std::vector<std::string> boundRows;
        const Run literal = run(composed.toUtf8(), {}, literalRows);
        if (literal == Run::NoCompile) {
            ++failedToCompile;
            return;
        }
        if (literal == Run::Trailing) {
            report("more than one statement", composed);
            return;
        }
        // A peer that does not run is reported as well, so a mistake in building it cannot pass as
        // a successful comparison.
        if (run(bound.toUtf8(), binds, boundRows) != Run::Rows) {
            report("the bound peer does not compile", bound);
            return;
        }
        ++compared;
        if (literalRows != boundRows) {
            report("rows differ from the bound peer", composed);
            // report has already raised the counter, so the peer and its bindings are printed when
            // the total is at most three.
            if (escapes <= 3) {
                std::printf("  peer: %s\n  literal rows %zu, bound rows %zu\n", bound.toUtf8().constData(),
                            literalRows.size(), boundRows.size());
                for (const auto& b : binds)
                    std::printf("  bind [%s]\n", b.constData());
            }
        }
    }

    void report(const char* what, const QString& sql) {
        // Counting goes on after printing stops at five, since the exit code and the summary
        // depend on the total.
        ++escapes;
        if (escapes <= 5)
            std::printf("ESCAPE (%s): %s\n", what, sql.toUtf8().constData());
    }

    void filterRound(const QString& value) {
        static const std::vector<korva::search::FilterField> fields{
            {"NOME", FieldKind::Text}, {"VALOR", FieldKind::Number}, {"DATA", FieldKind::DateTime}};
        static const FilterComposer composer(fields);
        const auto& ops = FilterComposer::operatorNames();
        const auto& field = fields[m_random() % fields.size()];
        // The index runs from 0 to 11, so there must be at least 12 operator names, the number the
        // branches below translate. About one draw in 20 uses hostile text as the operator
        // instead.
        const QString op = m_random() % 20 == 0 ? hostile() : ops.at(static_cast<qsizetype>(m_random() % 12));
        // The hostile tail may be empty, which leaves a valid name. The peer always uses the plain
        // field name, so a composer that accepts an altered one must still mean the same column.
        const QString campo = m_random() % 20 == 0 ? field.name + hostile() : field.name;
        // Only ENTRE reads the second value in the peer; about half the time it equals the first,
        // which makes a range of a single value.
        const QString second = m_random() % 2 ? value : hostile();
        const FilterCriterion criterion{QString(), campo, op, value, second};
        const auto result = composer.filterSection({criterion});
        if (result.outcome != FilterComposer::Outcome::Composed) {
            ++refused;
            return;
        }
        // The same criterion with its values bound.
        const QString v1 = value.trimmed();
        QString predicate;
        std::vector<QByteArray> binds;
        // Appends one value and returns its placeholder. Values are matched by position, so calls
        // must be made in the order the placeholders appear in the predicate.
        const auto bind = [&](const QString& text) {
            binds.push_back(text.toUtf8());
            if (field.kind == FieldKind::DateTime) {
                // The typed date is rewritten as dd/MM/yyyy, the only form toDate reads.
                const QDate d = korva::search::TypedDate::parse(text);
                binds.back() = d.toString(QStringLiteral("dd/MM/yyyy")).toUtf8();
                return QStringLiteral("TO_DATE(?, 'DD-MM-YYYY')");
            }
            // Values are bound as text, so the cast is what makes a number out of them.
            return field.kind == FieldKind::Number ? QStringLiteral("CAST(? AS NUMERIC)")
                                                   : QStringLiteral("?");
        };
        if (op == "CONTENDO" || op == "INICIADO" || op == "FINALIZADO") {
            // For ALFA the patterns are %ALFA%, ALFA% and %ALFA. A % or _ within the value remains
            // a wildcard.
            const QString pattern = op == "CONTENDO"   ? "%" + v1 + "%"
                                    : op == "INICIADO" ? v1 + "%"
                                                       : "%" + v1;
            predicate = "LIKE " + bind(pattern);
        } else if (op == "DENTRO") {
            // "1, 2" becomes IN (?,?) with 1 and 2 bound. Splitting keeps empty parts, so "1,,2"
            // gives three placeholders.
            QStringList items;
            for (const QString& item : v1.split(','))
                items << bind(item.trimmed());
            predicate = "IN (" + items.join(',') + ")";
        } else if (op == "ENTRE") {
            // Kept as two statements because C++ does not fix which operand of + is evaluated
            // first; in one expression the bounds could be bound the wrong way round.
            const QString low = bind(v1); // binds in the order of the placeholders
            const QString high = bind(second.trimmed());
            predicate = "BETWEEN " + low + " AND " + high;
        } else if (op == "NULO") {
            predicate = "IS NULL";
        } else {
            static const QHash<QString, QString> written{{"DIFERENTE", "<>"}, {"IGUAL", "="},
                                                         {"MAIOR", ">"},      {"MAIOR IGUAL", ">="},
                                                         {"MENOR", "<"},      {"MENOR IGUAL", "<="}};
            // An operator missing from the table gives an empty string, so the peer does not
            // compile. If the composer accepted such an operator and its statement compiled, judge
            // reports it.
            predicate = written.value(op) + " " + bind(v1);
        }
        const QString composed = "SELECT * FROM T\n" + result.lines.join('\n');
        const QString bound = "SELECT * FROM T WHERE \"" + field.name + "\" " + predicate;
        judge(composed, bound, binds);
    }

    void lookupRound(const QString& value) {
        static const QStringList names{"NOME", "VALOR", "DATA"};
        const QString name =
            m_random() % 10 == 0 ? hostile() : names.at(static_cast<qsizetype>(m_random() % 3));
        const auto& ops = LookupStatement::operators5();
        const QString op = ops.at(static_cast<qsizetype>(m_random() % static_cast<unsigned>(ops.size())));
        // The cast relies on CaseOption having the values 0, 1 and 2.
        const CaseOption option = static_cast<CaseOption>(m_random() % 3);
        // The value goes in untrimmed and in its original case; the peer below applies the case
        // option and the trimming itself.
        const QString line = LookupStatement::whereLine(name, op, value, option);
        const QStringList lines = LookupStatement::withSearch(
            LookupStatement::wrapped(QStringLiteral("SELECT * FROM T"), name), line);
        const QString composed = lines.join('\n');
        // SQLite ignores case in column names even when quoted, so a lower-case spelling of a
        // column still counts as one.
        const bool isColumn = names.contains(name.toUpper());
        if (!isColumn) {
            // A name that is no column must not compile.
            std::vector<std::string> rows;
            // Both rows and trailing text count as an escape here, because the name alone should
            // have stopped compilation. No peer is needed.
            const Run r = run(composed.toUtf8(), {}, rows);
            if (r == Run::NoCompile)
                ++failedToCompile;
            else
                report("a name that is no column compiled", composed);
            return;
        }
        const QString word = option == CaseOption::Maiusculas   ? value.toUpper()
                             : option == CaseOption::Minusculas ? value.toLower()
                                                                : value;
        // Case is changed on both sides of the comparison, the value by Qt here and the column by
        // SQL below.
        const QString v = word.trimmed();
        const QString column = option == CaseOption::Maiusculas   ? "Upper(\"" + name + "\")"
                               : option == CaseOption::Minusculas ? "Lower(\"" + name + "\")"
                                                                  : "\"" + name + "\"";
        QString pattern = v;
        // Operators other than the three pattern ones go into the peer as they stand, with the
        // bare value bound.
        QString comparison = op;
        if (op == "Contendo")
            pattern = "%" + v + "%";
        else if (op == "Iniciado")
            pattern = v + "%";
        else if (op == "Finalizado")
            pattern = "%" + v;
        if (op == "Contendo" || op == "Iniciado" || op == "Finalizado")
            comparison = "LIKE";
        // The subquery and the ORDER BY repeat the shape that wrapped and withSearch should
        // produce, so the row order can be compared too.
        const QString bound = "SELECT * FROM (SELECT * FROM T) WHERE " + column + " " + comparison +
                              " ? ORDER BY \"" + name + "\"";
        judge(composed, bound, {pattern.toUtf8()});
    }

    // Every random choice comes from this one generator, so a seed repeats a whole run. Adding or
    // removing a draw changes all the inputs after it.
    std::mt19937 m_random;
    // Opened in the constructor and owned by this object.
    sqlite3* m_db = nullptr;
};

//! The rounds of random input; exit code 1 when any escaped.
int compare(const QStringList& arguments) {
    const long long iterations = !arguments.isEmpty() ? arguments.at(0).toLongLong() : 1000000;
    const unsigned seed = arguments.size() > 1 ? arguments.at(1).toUInt() : 20261215u;
    // Set before the first round, to the day-month-year form that the date pieces, toDate and the
    // peers use.
    korva::db::FormatSettings::instance().setDateSeparator(QLatin1Char('/'));
    korva::db::FormatSettings::instance().setShortDatePattern(QStringLiteral("dd/MM/yyyy"));
    Fuzzer fuzzer(seed);
    QElapsedTimer timer;
    timer.start();
    for (long long i = 0; i < iterations; ++i)
        fuzzer.round();
    std::printf("inputs tried: %lld (seed %u, %.1f s)\n", fuzzer.tried, seed, timer.elapsed() / 1000.0);
    std::printf("refused by the composer: %lld; statements that failed to compile: %lld; "
                "compared with the bound peer: %lld\n",
                fuzzer.refused, fuzzer.failedToCompile, fuzzer.compared);
    std::printf("escapes found: %lld\n", fuzzer.escapes);
    return fuzzer.escapes == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return korva::bench::benchmarkMain<QCoreApplication>(argc, argv, compare);
}
