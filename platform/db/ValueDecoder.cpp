#include "ValueDecoder.h"

#include "DatabaseError.h"
#include "FieldConversion.h"

#include <QDateTime>
#include <vector>

namespace korva::db {

namespace {

int digits(const QChar* p, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int d = p[i].unicode() - '0';
        if (d < 0 || d > 9)
            return -1;
        value = value * 10 + d;
    }
    return value;
}

// Local date-times built from their parts. Building one asks the C library for the time zone, which
// costs a file check each time; a result repeats the same dates over and over, so the latest ones
// are kept by their packed value. There is room for some years of distinct days, so that a result
// ordered by anything but its date (postings by account, say) still finds its dates here.
class LocalDateTimes {
public:
    LocalDateTimes()
        : m_slots(8191) {}

    QDateTime get(int year, int month, int day, int hour, int minute, int second) {
        const qint64 key =
            ((((qint64(year) * 13 + month) * 32 + day) * 24 + hour) * 60 + minute) * 60 + second;
        Slot& slot = m_slots[static_cast<size_t>(key) % m_slots.size()];
        if (slot.key != key) {
            slot.key = key;
            slot.value = QDateTime(QDate(year, month, day), QTime(hour, minute, second));
        }
        return slot.value;
    }

private:
    struct Slot {
        qint64 key = -1;
        QDateTime value;
    };
    std::vector<Slot> m_slots;
};

// The stand-in keeps dates as "YYYY-MM-DD HH:MM:SS"; reading them is on the hot path of large
// results, so it does not go through QDateTime::fromString.
QVariant dateFromStandIn(const QString& text) {
    static thread_local LocalDateTimes cache;
    const QChar* p = text.constData();
    const auto n = text.size();
    if (n != 10 && n != 19)
        return {};
    const int year = digits(p, 4), month = digits(p + 5, 2), day = digits(p + 8, 2);
    int hour = 0, minute = 0, second = 0;
    if (n == 19) {
        hour = digits(p + 11, 2);
        minute = digits(p + 14, 2);
        second = digits(p + 17, 2);
    }
    if (year < 0 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return {};
    return cache.get(year, month, day, hour, minute, second);
}

} // namespace

ValueDecoder::ValueDecoder(std::vector<FieldKind> kinds, QStringList names, QString owner)
    : m_kinds(std::move(kinds))
    , m_names(std::move(names))
    , m_owner(std::move(owner)) {}

QVariant ValueDecoder::decode(int column, const QVariant& raw) const {
    if (raw.isNull())
        return {};
    if (m_kinds.empty())
        return raw;
    switch (m_kinds[static_cast<size_t>(column)]) {
    case FieldKind::Number:
        return decodeNumber(column, raw);
    case FieldKind::DateTime:
        return decodeDateTime(column, raw);
    case FieldKind::Text:
        return raw.metaType().id() == QMetaType::QString ? raw : QVariant(raw.toString());
    case FieldKind::LargeObject:
        return raw.toByteArray();
    }
    return raw;
}

QVariant ValueDecoder::decodeNumber(int column, const QVariant& raw) const {
    if (raw.metaType().id() == QMetaType::QString)
        return FieldConversion::convert(raw, FieldKind::Number, m_names.at(column));
    return raw.toDouble();
}

QVariant ValueDecoder::decodeDateTime(int column, const QVariant& raw) const {
    if (raw.metaType().id() != QMetaType::QString)
        return raw.toDateTime();
    QVariant date = dateFromStandIn(raw.toString());
    if (!date.isValid())
        throw DataSetError(QStringLiteral("%1: field %2 holds '%3', which is not a date")
                               .arg(m_owner, m_names.at(column), raw.toString()));
    return date;
}

} // namespace korva::db
