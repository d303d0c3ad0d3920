/*
 * Writes and reads date-times by Oracle date masks. tokenize() cuts a mask into tokens that both
 * directions share: format() writes one piece of text for each, while parse() lets a DateReader
 * consume the input token by token and checks the ranges only after the whole text is read. Masks
 * and texts that do not fit raise DatabaseError with an ORA code. The language, which languageOf()
 * takes from an NLS argument, matters only for writing; reading accepts month names in both
 * languages.
 */
#include "OracleDateFormat.h"

#include "platform/db/DatabaseError.h"

#include <QStringList>
#include <array>

namespace korva::server {

namespace {

// What a mask may contain; other letters or digits outside double quotes end in ORA-01821.
enum class Element {
    Year4,
    Year2,
    Month,
    MonthAbbrev,
    MonthName,
    Day,
    Hour24,
    Hour12,
    Minute,
    Second,
    Literal
};

// For a quoted literal, text is what stands between the quotes.
struct Token {
    Element element;
    QString text; // the mask's own spelling, or the literal text
};

// The names must be in capitals, because inCaseOf() only ever turns letters small. They are
// decoded as UTF-8, so that "MARÇO" counts as five characters and not as six bytes.
const std::array<const char*, 12> portugueseMonths{"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                                                   "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                                   "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
const std::array<const char*, 12> englishMonths{"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                                "MAY",       "JUNE",     "JULY",     "AUGUST",
                                                "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
const std::array<const char*, 12> portugueseAbbrevs{"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                                    "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
const std::array<const char*, 12> englishAbbrevs{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// month must be 1 to 12. at() throws std::out_of_range for anything else, such as the 0 that an
// invalid QDate gives.
QString monthName(int month, NlsLanguage language) {
    const auto& names = language == NlsLanguage::BrazilianPortuguese ? portugueseMonths : englishMonths;
    return QString::fromUtf8(names.at(static_cast<std::size_t>(month - 1)));
}

QString monthAbbrev(int month, NlsLanguage language) {
    const auto& names = language == NlsLanguage::BrazilianPortuguese ? portugueseAbbrevs : englishAbbrevs;
    return QString::fromUtf8(names.at(static_cast<std::size_t>(month - 1)));
}

// The width to which format() pads full names: 9 in both languages, from "FEVEREIRO" and
// "SEPTEMBER".
qsizetype longestMonthName(NlsLanguage language) {
    qsizetype longest = 0;
    for (int month = 1; month <= 12; ++month)
        longest = std::max(longest, monthName(month, language).size());
    return longest;
}

//! Oracle spells a name in the case of the mask: "MONTH" capitals, "Month" initial capital,
//! "month" small letters.
QString inCaseOf(const QString& name, const QString& maskSpelling) {
    // Only the first two letters of the mask's spelling decide: "mON" gives "jan" and "MoN" gives
    // "Jan".
    if (maskSpelling.at(0).isLower())
        return name.toLower();
    if (maskSpelling.size() > 1 && maskSpelling.at(1).isLower())
        return name.left(1) + name.mid(1).toLower();
    return name;
}

// Splits the mask from left to right: "DD/MM HH24:MI" gives DD, "/", MM, a space, HH24, ":" and
// MI. An unknown element or an unclosed quote throws ORA-01821.
std::vector<Token> tokenize(const QString& mask) {
    // The first match wins, so a longer element must stand before any that it starts with. With
    // MON ahead of MONTH, "MONTH" would be cut to MON and then fail at "TH"; the same holds for
    // YYYY and YY, HH24 and HH.
    static const std::array<std::pair<const char*, Element>, 10> elements{{
        {"YYYY", Element::Year4},
        {"HH24", Element::Hour24},
        {"MONTH", Element::MonthName},
        {"MON", Element::MonthAbbrev},
        {"MM", Element::Month},
        {"MI", Element::Minute},
        {"DD", Element::Day},
        {"SS", Element::Second},
        {"YY", Element::Year2},
        {"HH", Element::Hour12},
    }};
    std::vector<Token> tokens;
    qsizetype at = 0;
    while (at < mask.size()) {
        const QChar c = mask.at(at);
        if (c == QLatin1Char('"')) {
            const qsizetype end = mask.indexOf(QLatin1Char('"'), at + 1);
            if (end < 0)
                throw db::DatabaseError(QStringLiteral("ORA-01821: date format not recognized"));
            tokens.push_back({Element::Literal, mask.mid(at + 1, end - at - 1)});
            at = end + 1;
            continue;
        }
        // Each punctuation mark or space outside quotes becomes a literal of its own.
        if (!c.isLetterOrNumber()) {
            tokens.push_back({Element::Literal, QString(c)});
            ++at;
            continue;
        }
        bool found = false;
        for (const auto& [name, element] : elements) {
            const auto length = static_cast<qsizetype>(qstrlen(name));
            // Case is ignored for the match, but the token keeps the mask's spelling, which
            // inCaseOf() needs later.
            if (mask.mid(at, length).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                tokens.push_back({element, mask.mid(at, length)});
                at += length;
                found = true;
                break;
            }
        }
        if (!found)
            throw db::DatabaseError(QStringLiteral("ORA-01821: date format not recognized"));
    }
    return tokens;
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

//! Reads the text left to right by the mask's tokens.
class DateReader {
public:
    explicit DateReader(const QString& text)
        : m_text(text) {}

    // Takes as many digits as there are, up to maxDigits, and at least one. So DD/MM/YYYY reads
    // "5/3/2024", and DDMMYYYY splits "05032024" by the limits alone into 5, 3 and 2024.
    int number(int maxDigits) {
        qsizetype end = m_at;
        while (end < m_text.size() && end - m_at < maxDigits && m_text.at(end).isDigit())
            ++end;
        if (end == m_at) {
            if (m_at >= m_text.size())
                throw db::DatabaseError(
                    QStringLiteral("ORA-01840: input value not long enough for date format"));
            throw db::DatabaseError(
                QStringLiteral("ORA-01858: a non-numeric character was found where a numeric was expected"));
        }
        const int value = m_text.mid(m_at, end - m_at).toInt();
        m_at = end;
        return value;
    }

    int month() {
        // Full names are tried before abbreviations; otherwise "MARÇO" would match "MAR" and leave
        // "ÇO" for the next token. MON and MONTH masks both come here, so either accepts a full or
        // a short name.
        for (const auto* names : {&portugueseMonths, &englishMonths, &portugueseAbbrevs, &englishAbbrevs}) {
            for (int month = 1; month <= 12; ++month) {
                const QString name = QString::fromUtf8(names->at(static_cast<std::size_t>(month - 1)));
                if (m_text.mid(m_at, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                    m_at += name.size();
                    return month;
                }
            }
        }
        throw db::DatabaseError(QStringLiteral("ORA-01843: not a valid month"));
    }

    // Any punctuation or space may stand for any other, so "05-03-2024" fits DD/MM/YYYY. Letters
    // and digits must match exactly, including case. If the text has ended and a number is still
    // due, number() throws ORA-01840.
    void literal(const QString& literalText) {
        for (const QChar expected : literalText) {
            if (m_at >= m_text.size())
                return; // Oracle forgives missing trailing punctuation
            const QChar actual = m_text.at(m_at);
            const bool bothPunctuation = !expected.isLetterOrNumber() && !actual.isLetterOrNumber();
            if (actual != expected && !bothPunctuation)
                throw db::DatabaseError(QStringLiteral("ORA-01861: literal does not match format string"));
            ++m_at;
        }
    }

    bool atEnd() const { return m_text.mid(m_at).trimmed().isEmpty(); }

private:
    QString m_text;
    qsizetype m_at = 0;
};

} // namespace

QString OracleDateFormat::format(const QDateTime& value, const QString& mask, NlsLanguage language) {
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    for (const Token& token : tokenize(mask)) {
        switch (token.element) {
        case Element::Year4:
            out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        case Element::Year2:
            out += twoDigits(date.year() % 100);
            break;
        case Element::Month:
            out += twoDigits(date.month());
            break;
        case Element::MonthAbbrev:
            out += inCaseOf(monthAbbrev(date.month(), language), token.text);
            break;
        case Element::MonthName:
            // Padded on the right to the longest name, so that a column keeps its width: "Month"
            // in May gives "May" and six spaces in English.
            out += inCaseOf(monthName(date.month(), language), token.text)
                       .leftJustified(longestMonthName(language), QLatin1Char(' '));
            break;
        case Element::Day:
            out += twoDigits(date.day());
            break;
        case Element::Hour24:
            out += twoDigits(time.hour());
            break;
        case Element::Hour12:
            // Hours 0 and 12 are both written as 12, and 13 becomes 01.
            out += twoDigits(time.hour() % 12 == 0 ? 12 : time.hour() % 12);
            break;
        case Element::Minute:
            out += twoDigits(time.minute());
            break;
        case Element::Second:
            out += twoDigits(time.second());
            break;
        case Element::Literal:
            out += token.text;
            break;
        }
    }
    return out;
}

QDateTime OracleDateFormat::parse(const QString& text, const QString& mask) {
    DateReader reader(text.trimmed());
    // Parts that the mask does not name keep these values: "10:30" read by HH24:MI gives 10:30 on
    // 1 January of year 1.
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    for (const Token& token : tokenize(mask)) {
        switch (token.element) {
        case Element::Year4:
            year = reader.number(4);
            break;
        case Element::Year2:
            // Two-digit years fall in this century: "24" gives 2024 and "99" gives 2099.
            year = 2000 + reader.number(2);
            break;
        case Element::Month:
            month = reader.number(2);
            break;
        case Element::MonthAbbrev:
        case Element::MonthName:
            month = reader.month();
            break;
        case Element::Day:
            day = reader.number(2);
            break;
        case Element::Hour24:
        case Element::Hour12:
            hour = reader.number(2);
            break;
        case Element::Minute:
            minute = reader.number(2);
            break;
        case Element::Second:
            second = reader.number(2);
            break;
        case Element::Literal:
            reader.literal(token.text);
            break;
        }
    }
    // Leftover text is reported before any range error: "05/03/20245" by DD/MM/YYYY leaves a "5"
    // and throws ORA-01830.
    if (!reader.atEnd())
        throw db::DatabaseError(
            QStringLiteral("ORA-01830: date format picture ends before converting entire input string"));
    // Year and month are checked before the day, because daysInMonth() needs a valid date to count
    // from. For 29 February 2023 it gives 28, and the day is refused.
    if (year < 1)
        throw db::DatabaseError(
            QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"));
    if (month < 1 || month > 12)
        throw db::DatabaseError(QStringLiteral("ORA-01843: not a valid month"));
    if (day < 1 || day > QDate(year, month, 1).daysInMonth())
        throw db::DatabaseError(
            QStringLiteral("ORA-01847: day of month must be between 1 and last day of month"));
    if (hour > 23)
        throw db::DatabaseError(QStringLiteral("ORA-01850: hour must be between 0 and 23"));
    if (minute > 59)
        throw db::DatabaseError(QStringLiteral("ORA-01851: minutes must be between 0 and 59"));
    if (second > 59)
        throw db::DatabaseError(QStringLiteral("ORA-01852: seconds must be between 0 and 59"));
    // Without a time zone argument, QDateTime takes the date and time as local time.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// An argument that does not mention NLS_LANGUAGE gives fallback; one that names a language other
// than the two throws ORA-12702.
NlsLanguage OracleDateFormat::languageOf(const QString& nlsArgument, NlsLanguage fallback) {
    const QString normalized = nlsArgument.simplified().toUpper().remove(QLatin1Char('\''));
    const qsizetype at = normalized.indexOf(QStringLiteral("NLS_LANGUAGE"));
    if (at < 0)
        return fallback;
    // The search for "=" starts at the parameter's name, so settings before it are passed over.
    // With no "=" after it, indexOf() gives -1 and the whole text is taken as the value.
    const QString value = normalized.mid(normalized.indexOf(QLatin1Char('='), at) + 1).trimmed();
    // Comparing only the start of the value allows other settings to follow the language.
    if (value.startsWith(QStringLiteral("BRAZILIAN PORTUGUESE")) || value.startsWith(QStringLiteral("PTB")))
        return NlsLanguage::BrazilianPortuguese;
    if (value.startsWith(QStringLiteral("AMERICAN")) || value.startsWith(QStringLiteral("ENGLISH")))
        return NlsLanguage::American;
    throw db::DatabaseError(QStringLiteral("ORA-12702: invalid NLS parameter string used in SQL function"));
}

} // namespace korva::server
