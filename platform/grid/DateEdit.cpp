/*
 * Ties a masked line edit to one field of the current query, in both directions. The DataLink's
 * callback runs refresh(), which copies the field into the box, while textEdited runs write(),
 * which parses the box into the field. setText() raises textChanged but not textEdited, so a
 * refresh does not come back as a write, and m_writing stops a refresh from replacing text while
 * it is being written.
 */
#include "DateEdit.h"

#include "DataLink.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QApplication>
#include <QScopedValueRollback>

namespace korva::grid {

namespace {

// The short date pattern with the workstation's date separator ("dd/MM/yyyy" -> "dd.MM.yyyy").
QString datePattern() {
    const db::FormatSettings& settings = db::FormatSettings::instance();
    QString pattern = settings.shortDatePattern();
    if (settings.dateSeparator() != QLatin1Char('/'))
        pattern.replace(QLatin1Char('/'), settings.dateSeparator());
    return pattern;
}

// An input mask with an optional digit for every letter of the pattern.
QString maskOf(const QString& pattern) {
    // These characters have a meaning of their own in a Qt input mask, so as separators they need
    // a backslash. The pattern "dd.MM.yyyy" gives "99.99.9999;_", where the part after the
    // semicolon makes the underscore the blank character.
    static const QString meta = QStringLiteral("AaNnXx90Dd#HhBb><!;\\[]{}");
    QString mask;
    for (const QChar c : pattern) {
        if (c.isLetter()) {
            mask += QLatin1Char('9');
        } else {
            if (meta.contains(c))
                mask += QLatin1Char('\\');
            mask += c;
        }
    }
    return mask + QStringLiteral(";_");
}

} // namespace

DateEdit::DateEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_link(new DataLink([this] { refresh(); }, this)) {
    setInputMask(maskOf(datePattern()));
    applyReadOnlyColour();
    connect(this, &QLineEdit::textEdited, this, &DateEdit::write);
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // An incomplete date is not kept: the box shows the field's value again.
        if (!isBlank() && !date().isValid())
            refresh();
    });
}

void DateEdit::setDataSource(db::DataSource* source) {
    m_link->setDataSource(source);
}

void DateEdit::setFieldName(const QString& name) {
    m_fieldName = name;
    refresh();
}

db::Field* DateEdit::boundField() const {
    db::Query* query = m_link->query();
    if (!query || !query->isActive())
        return nullptr;
    return query->findField(m_fieldName);
}

// With a mask set, text() keeps the separators, so an emptied box reads ".." rather than an empty
// string. Only a digit counts as content.
bool DateEdit::isBlank() const {
    for (const QChar c : text()) {
        if (c.isDigit())
            return false;
    }
    return true;
}

QDate DateEdit::date() const {
    if (isBlank())
        return {};
    return db::FormatSettings::instance().parseDate(text());
}

void DateEdit::refresh() {
    if (m_writing)
        return;
    const db::Field* field = boundField();
    const QDate value = field ? field->asDateTime().date() : QDate();
    const QString shown = value.isValid() ? value.toString(datePattern()) : QString();
    if (shown != text() || (shown.isEmpty() && !isBlank()))
        setText(shown);
}

void DateEdit::write(const QString&) {
    // A refresh() called from within edit() or setValue() would put the field's value over the
    // half-typed text, so it returns at once while this is set. The rollback restores the flag on
    // early returns and exceptions too.
    const QScopedValueRollback guard(m_writing, true);
    ui::guarded(this, [this] {
        db::Field* field = boundField();
        if (!field)
            return;
        // The first change puts the record in edit state, even before the date is complete.
        db::Query* query = m_link->query();
        if (query->state() == db::Query::State::Browse)
            query->edit();
        const QDate typed = date();
        if (!isBlank() && !typed.isValid())
            return; // still being typed
        if (typed.isValid())
            field->setValue(QDateTime(typed, QTime(0, 0)));
        else
            field->clear();
    });
}

void DateEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit focusEntered();
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    // An editingFinished raised by leaving the box comes from this base call, so its handler has
    // run before focusLeft is emitted.
    QLineEdit::focusOutEvent(event);
    emit focusLeft();
}

void DateEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange)
        applyReadOnlyColour();
}

void DateEdit::applyReadOnlyColour() {
    // The colours come from the application's palette because this box's own Base may already hold
    // the read-only colour from an earlier call.
    const QPalette system = QApplication::palette();
    QPalette own = palette();
    const QColor background = system.color(isReadOnly() ? QPalette::Button : QPalette::Base);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        own.setColor(group, QPalette::Base, background);
    setPalette(own);
}

} // namespace korva::grid
