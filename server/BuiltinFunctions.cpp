/*
 * Implements a set of Oracle's SQL functions as SQLite callbacks and registers them on a
 * connection. Arguments arrive as SQLite values, are turned into dates or numbers by two shared
 * helpers, and leave through matching result helpers, so that dates stay text in one format. The
 * helpers report bad input by throwing, and the callbacks that use them do their work inside
 * guarded. Apart from NVL, DECODE, SYSDATE and DBMS_SQL_PARSE, the callbacks answer NULL for a
 * NULL first argument before converting anything.
 */
#include "BuiltinFunctions.h"

#include "DateText.h"
#include "OracleDateFormat.h"
#include "OracleNumberFormat.h"
#include "ServerClock.h"
#include "SqlFunctionSupport.h"
#include "platform/db/DatabaseError.h"

#include <cmath>
#include <cstring>
#include <sqlite3.h>

namespace korva::server {

namespace {

using sqlfn::guarded;

// Throws for text that is no date, so call it only within guarded: an exception must not pass
// through SQLite's C code. NULL has to be sorted out by the caller first.
QDateTime dateArgument(sqlite3_value* value) {
    const QDateTime date = dateFromText(sqlfn::text(value).trimmed());
    if (!date.isValid())
        throw db::DatabaseError(QStringLiteral("ORA-01861: literal does not match format string"));
    return date;
}

// Text is accepted if the whole of it, once trimmed, reads as a number with a decimal point: '
// 12.5 ' gives 12.5, while '12,5' raises ORA-01722. The conversion does not depend on the
// machine's locale.
double numberArgument(sqlite3_value* value) {
    if (sqlfn::isNumber(value))
        return sqlite3_value_double(value);
    bool ok = false;
    const double number = sqlfn::text(value).trimmed().toDouble(&ok);
    if (!ok)
        throw db::DatabaseError(QStringLiteral("ORA-01722: invalid number"));
    return number;
}

void resultDate(sqlite3_context* context, const QDateTime& value) {
    sqlfn::resultText(context, dateToText(value));
}

// Gives whole values back as integers, so 3.0 comes out as 3. The size test comes first to keep
// the cast within 64 bits, and below 9.0e15 a double still holds every whole number exactly.
// Fractions and larger values stay floating point.
void resultNumber(sqlite3_context* context, double value) {
    if (std::fabs(value) < 9.0e15 && value == std::trunc(value))
        sqlite3_result_int64(context, static_cast<sqlite3_int64>(value));
    else
        sqlite3_result_double(context, value);
}

// Passes the chosen value on untouched, so it keeps its SQLite type.
void nvl(sqlite3_context* context, int, sqlite3_value** argv) {
    sqlite3_result_value(context, sqlfn::isNull(argv[0]) ? argv[1] : argv[0]);
}

//! DECODE compares like Oracle: NULL matches NULL, numbers compare as numbers.
bool decodeMatches(sqlite3_value* expression, sqlite3_value* search) {
    const bool expressionNull = sqlfn::isNull(expression);
    const bool searchNull = sqlfn::isNull(search);
    if (expressionNull || searchNull)
        return expressionNull && searchNull;
    // One number is enough to compare as numbers: 1 matches '01'. Two texts skip this branch, so
    // '1' and '01' differ.
    if (sqlfn::isNumber(expression) || sqlfn::isNumber(search)) {
        bool leftOk = true;
        bool rightOk = true;
        const double left = sqlfn::isNumber(expression) ? sqlite3_value_double(expression)
                                                        : sqlfn::text(expression).trimmed().toDouble(&leftOk);
        const double right = sqlfn::isNumber(search) ? sqlite3_value_double(search)
                                                     : sqlfn::text(search).trimmed().toDouble(&rightOk);
        // Text that is no number is not an error here; 1 against 'A' falls through to the text
        // comparison and does not match.
        if (leftOk && rightOk)
            return left == right;
    }
    return sqlfn::text(expression) == sqlfn::text(search);
}

void decode(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // DECODE is registered for any number of arguments, so SQLite does not check the count itself.
    if (argc < 3) {
        sqlfn::resultError(context, QStringLiteral("ORA-00938: not enough arguments for function"));
        return;
    }
    int at = 1;
    // After the expression come pairs of search and result, and the first match wins. With four
    // arguments the loop tests argv[1], then stops at 3, which is the default; with three it also
    // stops at 3, but nothing is left there and the result is NULL.
    for (; at + 1 < argc; at += 2) {
        if (decodeMatches(argv[0], argv[at])) {
            sqlite3_result_value(context, argv[at + 1]);
            return;
        }
    }
    if (at < argc)
        sqlite3_result_value(context, argv[at]); // the default
    else
        sqlite3_result_null(context);
}

void toChar(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guarded(context, [&] {
        if (argc < 1 || argc > 3)
            throw db::DatabaseError(QStringLiteral("ORA-00909: invalid number of arguments"));
        if (sqlfn::isNull(argv[0])) {
            sqlite3_result_null(context);
            return;
        }
        if (argc == 1) {
            // Fifteen significant digits hide the binary rounding of a double: 0.1 + 0.2 gives
            // 0.3.
            if (sqlfn::isNumber(argv[0]))
                sqlfn::resultText(context, QString::number(sqlite3_value_double(argv[0]), 'g', 15));
            else
                sqlfn::resultText(context, sqlfn::text(argv[0]));
            return;
        }
        const QString mask = sqlfn::text(argv[1]);
        // The mask, not the type of the value, decides between number and date. Text such as '12'
        // is therefore formatted as a number under a number mask, and a third argument has no
        // effect there.
        if (OracleNumberFormat::isNumberMask(mask)) {
            sqlfn::resultText(context, OracleNumberFormat::format(numberArgument(argv[0]), mask));
            return;
        }
        // Needs the session that registerBuiltinFunctions passes along for TO_CHAR.
        const NlsLanguage fallback = sqlfn::sessionOf(context).nlsLanguage;
        const NlsLanguage language =
            argc == 3 ? OracleDateFormat::languageOf(sqlfn::text(argv[2]), fallback) : fallback;
        sqlfn::resultText(context, OracleDateFormat::format(dateArgument(argv[0]), mask, language));
    });
}

void toDate(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guarded(context, [&] {
        if (sqlfn::isNull(argv[0])) {
            sqlite3_result_null(context);
            return;
        }
        // Without a mask the text must already be in a form dateFromText reads; it is then written
        // back in the common format.
        if (argc == 1) {
            resultDate(context, dateArgument(argv[0]));
            return;
        }
        resultDate(context, OracleDateFormat::parse(sqlfn::text(argv[0]), sqlfn::text(argv[1])));
    });
}

void lastDay(sqlite3_context* context, int, sqlite3_value** argv) {
    guarded(context, [&] {
        if (sqlfn::isNull(argv[0])) {
            sqlite3_result_null(context);
            return;
        }
        const QDateTime date = dateArgument(argv[0]);
        // Only the day changes and the time is kept: 2024-02-10 08:00:00 becomes 2024-02-29
        // 08:00:00.
        resultDate(context,
                   QDateTime(QDate(date.date().year(), date.date().month(), date.date().daysInMonth()),
                             date.time()));
    });
}

// Cuts a date to the start of its day, month or year, always at midnight. For 2024-05-17 13:45:00,
// no unit gives 2024-05-17, 'mm' gives 2024-05-01 and 'YYYY' gives 2024-01-01. Case and outer
// blanks of the unit do not matter; a unit not listed here throws.
QDateTime truncateDate(const QDateTime& value, const QString& unit) {
    const QDate date = value.date();
    const QString upper = unit.trimmed().toUpper();
    if (upper.isEmpty() || upper == QStringLiteral("DD") || upper == QStringLiteral("DDD") ||
        upper == QStringLiteral("J"))
        return QDateTime(date, QTime(0, 0));
    if (upper == QStringLiteral("MM") || upper == QStringLiteral("MON") || upper == QStringLiteral("MONTH"))
        return QDateTime(QDate(date.year(), date.month(), 1), QTime(0, 0));
    if (upper == QStringLiteral("YYYY") || upper == QStringLiteral("YEAR") || upper == QStringLiteral("Y"))
        return QDateTime(QDate(date.year(), 1, 1), QTime(0, 0));
    throw db::DatabaseError(QStringLiteral("ORA-01898: too many precision specifiers"));
}

void trunc(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guarded(context, [&] {
        if (sqlfn::isNull(argv[0])) {
            sqlite3_result_null(context);
            return;
        }
        // TRUNC serves dates and numbers alike. Dates are text, so text is tried as a date first
        // and only then as a number; a value that is neither ends in ORA-01722 from
        // numberArgument.
        if (!sqlfn::isNumber(argv[0])) {
            const QDateTime date = dateFromText(sqlfn::text(argv[0]).trimmed());
            if (date.isValid()) {
                resultDate(context, truncateDate(date, argc > 1 ? sqlfn::text(argv[1]) : QString()));
                return;
            }
        }
        const double number = numberArgument(argv[0]);
        const int places =
            argc > 1 && !sqlfn::isNull(argv[1]) ? static_cast<int>(numberArgument(argv[1])) : 0;
        // Moves the wanted digits before the point, cuts toward zero and moves them back: 12.789
        // with 1 place goes 127.89, 127, 12.7. Negative places cut before the point, so 1234.5
        // with -2 gives 1200.
        const double scale = std::pow(10.0, places);
        resultNumber(context, std::trunc(number * scale) / scale);
    });
}

void sysdate(sqlite3_context* context, int, sqlite3_value**) {
    guarded(context, [&] { resultDate(context, serverNow(sqlite3_context_db_handle(context))); });
}

void addDays(sqlite3_context* context, int, sqlite3_value** argv) {
    guarded(context, [&] {
        if (sqlfn::isNull(argv[0]) || sqlfn::isNull(argv[1])) {
            sqlite3_result_null(context);
            return;
        }
        // Days may be fractional or negative: 0.5 adds 43200 seconds. Rounding matters because a
        // fraction such as 1/86400 may come back slightly below one second, which a plain cast
        // would drop.
        const auto seconds = static_cast<qint64>(std::llround(numberArgument(argv[1]) * 86400.0));
        resultDate(context, dateArgument(argv[0]).addSecs(seconds));
    });
}

//! Oracle's ADD_MONTHS: the last day of a month stays the last day of the month.
void addMonths(sqlite3_context* context, int, sqlite3_value** argv) {
    guarded(context, [&] {
        if (sqlfn::isNull(argv[0]) || sqlfn::isNull(argv[1])) {
            sqlite3_result_null(context);
            return;
        }
        const QDateTime date = dateArgument(argv[0]);
        // The cast drops a fraction of a month: 1.9 counts as 1.
        const auto months = static_cast<int>(numberArgument(argv[1]));
        // Counts from the first of the month, a day that every month has, so the day can be
        // settled separately below.
        const QDate first = QDate(date.date().year(), date.date().month(), 1).addMonths(months);
        const bool lastOfMonth = date.date().day() == date.date().daysInMonth();
        // 2024-02-29 is the last of its month, so one month later is 2024-03-31. 2024-01-30 is
        // not, and is only limited to the length of February: 2024-02-29.
        const int day = lastOfMonth ? first.daysInMonth() : std::min(date.date().day(), first.daysInMonth());
        resultDate(context, QDateTime(QDate(first.year(), first.month(), day), date.time()));
    });
}

//! LPAD and RPAD with a filler of one ASCII character (a blank when none is given, as the result
//! views indent every row's description) on well-formed UTF-8 text not longer than length: the
//! filler bytes are set beside the text's bytes as they are, without a round trip through UTF-16.
//! False, with no result set, for any other case.
bool padInPlace(sqlite3_context* context, int argc, sqlite3_value** argv, qsizetype length, bool left) {
    const std::string_view filler = argc > 2 ? sqlfn::utf8(argv[2]) : std::string_view(" ");
    // The filler is written byte by byte, so it must be a character of exactly one byte; bytes
    // from 0x80 up are parts of longer UTF-8 sequences.
    if (filler.size() != 1 || static_cast<unsigned char>(filler.front()) >= 0x80)
        return false;
    const char fill = filler.front();
    const std::string_view value = sqlfn::utf8(argv[0]);
    // Length is counted in UTF-16 units, as QString::size() counts it in pad, so both ways agree
    // on how much is missing.
    const std::optional<qsizetype> units = sqlfn::utf16Length(value);
    if (!units || *units > length)
        return false;
    const auto missing = static_cast<size_t>(length - *units);
    // A sum of bytes, not characters: 'ção' padded to 5 has 3 units in 5 bytes, so 2 filler bytes
    // make 7. As pad lets no length below 1 through, the size is never 0 and a null pointer below
    // means that the allocation failed.
    const size_t size = missing + value.size();
    auto* const result = static_cast<char*>(sqlite3_malloc64(size));
    if (result == nullptr) {
        // An error is a result too, hence true: pad must not go on and set another.
        sqlite3_result_error_nomem(context);
        return true;
    }
    char* const padding = left ? result : result + value.size();
    std::memset(padding, fill, missing);
    std::memcpy(left ? result + missing : result, value.data(), value.size());
    // Hands the buffer over to SQLite, which releases it with sqlite3_free; it must not be freed
    // or touched here afterwards.
    sqlite3_result_text64(context, result, size, sqlite3_free, SQLITE_UTF8);
    return true;
}

//! LPAD and RPAD: the result is exactly length characters, cut when the text is longer.
void pad(sqlite3_context* context, int argc, sqlite3_value** argv, bool left) {
    guarded(context, [&] {
        if (sqlfn::isNull(argv[0]) || sqlfn::isNull(argv[1]) || (argc > 2 && sqlfn::isNull(argv[2]))) {
            sqlite3_result_null(context);
            return;
        }
        const auto length = static_cast<qsizetype>(numberArgument(argv[1]));
        // Also catches a length between 0 and 1, which the cast has turned into 0.
        if (length <= 0) {
            sqlite3_result_null(context);
            return;
        }
        if (padInPlace(context, argc, argv, length, left))
            return;
        const QString value = sqlfn::text(argv[0]);
        // Both functions keep the beginning of a text that is too long: 'ABCDEF' cut to 4 is
        // 'ABCD' for LPAD as well.
        if (value.size() >= length) {
            sqlfn::resultText(context, value.left(length));
            return;
        }
        const QString filler = argc > 2 ? sqlfn::text(argv[2]) : QStringLiteral(" ");
        const qsizetype missing = length - value.size();
        // One filler character (a blank, as the result views indent) fills in one go; a longer
        // filler is repeated and cut.
        QString padding;
        if (filler.size() == 1) {
            padding.fill(filler.front(), missing);
        } else {
            // The loop may overshoot by less than one filler, for which the reserve leaves room.
            // With 5 missing and the filler 'ab' it builds 'ababab', cut to 'ababa'.
            padding.reserve(missing + filler.size());
            while (padding.size() < missing)
                padding += filler;
            padding.truncate(missing);
        }
        sqlfn::resultText(context, left ? padding + value : value + padding);
    });
}

void lpad(sqlite3_context* context, int argc, sqlite3_value** argv) {
    pad(context, argc, argv, true);
}
void rpad(sqlite3_context* context, int argc, sqlite3_value** argv) {
    pad(context, argc, argv, false);
}

// DBMS_SQL.PARSE's counterpart: compiles the text on the session's own database, resolving its
// tables, columns and functions as a prepare does, and discards it; nothing of it runs.
void dbmsSqlParse(sqlite3_context* context, int, sqlite3_value** argv) {
    const QByteArray text = sqlfn::text(argv[0]).toUtf8();
    sqlite3* const db = sqlite3_context_db_handle(context);
    sqlite3_stmt* statement = nullptr;
    const int result =
        sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &statement, nullptr);
    // The message is copied before the finalize, because SQLite's error text belongs to the
    // connection and later calls may replace it.
    const QString message = result == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    // The statement is null after a failed prepare, and also for a text of blanks or comments
    // alone, which compiles and yields 1; finalize accepts null.
    sqlite3_finalize(statement);
    if (result != SQLITE_OK)
        sqlfn::resultError(context, message);
    else
        sqlite3_result_int(context, 1);
}

} // namespace

void registerBuiltinFunctions(sqlite3* db, const std::shared_ptr<SessionState>& session) {
    using sqlfn::Purity;
    sqlfn::define(db, "NVL", 2, Purity::Deterministic, nvl);
    sqlfn::define(db, "DECODE", -1, Purity::Deterministic, decode);
    // TO_CHAR without an NLS argument names months in the session's language.
    for (const int argc : {1, 2, 3})
        sqlfn::define(db, "TO_CHAR", argc, Purity::Deterministic, toChar, session);
    // Each allowed count is registered separately, so SQLite itself rejects a call with any other
    // number of arguments.
    for (const int argc : {1, 2})
        sqlfn::define(db, "TO_DATE", argc, Purity::Deterministic, toDate);
    sqlfn::define(db, "LAST_DAY", 1, Purity::Deterministic, lastDay);
    for (const int argc : {1, 2})
        sqlfn::define(db, "TRUNC", argc, Purity::Deterministic, trunc);
    // Volatile because the answer does not follow from the arguments: this one depends on the
    // clock, the next on the schema at the time of the call.
    sqlfn::define(db, "SYSDATE", 0, Purity::Volatile, sysdate);
    sqlfn::define(db, "DBMS_SQL_PARSE", 1, Purity::Volatile, dbmsSqlParse);
    sqlfn::define(db, "ADD_DAYS", 2, Purity::Deterministic, addDays);
    sqlfn::define(db, "ADD_MONTHS", 2, Purity::Deterministic, addMonths);
    for (const int argc : {2, 3}) {
        sqlfn::define(db, "LPAD", argc, Purity::Deterministic, lpad);
        sqlfn::define(db, "RPAD", argc, Purity::Deterministic, rpad);
    }
}

} // namespace korva::server
