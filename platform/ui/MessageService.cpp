/*
 * Shows modal message boxes, or answers them from a queue while a script is active. show() turns
 * each call into a record, then either builds a QMessageBox from it or stores it and takes the
 * front answer. Answers are checked when script() queues them, and again against the buttons
 * offered when a call takes them. Mode, queue and records belong to the single instance, so they
 * carry over from one caller to the next until reset().
 */
#include "MessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <stdexcept>
#include <string>
#include <utility>

namespace korva::ui {

namespace {

QString kindName(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("warning");
    case MessageKind::Information:
        return QStringLiteral("information");
    case MessageKind::Error:
        return QStringLiteral("error");
    case MessageKind::Question:
        return QStringLiteral("question");
    }
    // Without a default label above, compilers can warn when a new kind has no case.
    return {};
}

QMessageBox::Icon iconFor(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons standardButtons(MessageButtons buttons) {
    QMessageBox::StandardButtons result;
    if (buttons.testFlag(MessageButton::Yes))
        result |= QMessageBox::Yes;
    if (buttons.testFlag(MessageButton::No))
        result |= QMessageBox::No;
    if (buttons.testFlag(MessageButton::Ok))
        result |= QMessageBox::Ok;
    if (buttons.testFlag(MessageButton::Cancel))
        result |= QMessageBox::Cancel;
    return result;
}

MessageResult resultOf(int standardButton) {
    switch (standardButton) {
    case QMessageBox::Ok:
        return MessageResult::Ok;
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    default:
        return MessageResult::None;
    }
}

MessageResult resultFromNumber(int number) {
    // None is left out of the list, so 0 is refused just like 3 or 8.
    for (const MessageResult result :
         {MessageResult::Ok, MessageResult::Cancel, MessageResult::Yes, MessageResult::No})
        if (static_cast<int>(result) == number)
            return result;
    throw std::invalid_argument("MessageService::script: " + std::to_string(number) +
                                " is not a message box result (1 OK, 2 Cancel, 6 Yes, 7 No)");
}

} // namespace

MessageService& MessageService::instance() {
    static MessageService service;
    return service;
}

MessageResult MessageService::show(MessageKind kind, const QString& text, MessageButtons buttons,
                                   const QString& title) {
    // Defaults are filled in before the modes part, so a scripted record holds the same buttons
    // and title that a dialog would get.
    const MessageRecord record{kind, text, buttons ? buttons : MessageButtons(MessageButton::Ok),
                               title.isEmpty() ? QApplication::applicationDisplayName() : title};
    return m_scripted ? answerFromScript(record) : showDialog(record);
}

MessageResult MessageService::answerFromScript(const MessageRecord& record) {
    // Recorded before the checks, so a call that then fails still appears in recorded().
    m_records.push_back(record);
    const QString call = QStringLiteral("%1 \"%2\"").arg(kindName(record.kind), record.text);
    if (m_answers.empty())
        failScript(QStringLiteral("MessageService: no scripted answer left for the %1").arg(call));
    const MessageResult answer = m_answers.front();
    // Taken off before the button check, so an unfitting answer is used up: with 6 and 1 queued,
    // an OK-only box throws on 6 and the next call gets 1.
    m_answers.pop_front();
    if (!record.buttons.testAnyFlags(buttonFor(answer)))
        failScript(QStringLiteral("MessageService: the scripted answer %1 is not a button of the %2")
                       .arg(static_cast<int>(answer))
                       .arg(call));
    return answer;
}

void MessageService::failScript(const QString& description) {
    // The handler is optional and does not replace the exception, which follows when it returns.
    if (m_failureHandler)
        m_failureHandler(description);
    throw std::logic_error(description.toStdString());
}

MessageResult MessageService::showDialog(const MessageRecord& record) {
    QMessageBox box(iconFor(record.kind), record.title, record.text, standardButtons(record.buttons),
                    QApplication::activeWindow());
    return resultOf(box.exec());
}

void MessageService::script(std::initializer_list<int> answers) {
    std::vector<MessageResult> results;
    // Converts the whole list before queueing: {6, 9} throws on 9 and leaves 6 out as well.
    for (const int number : answers)
        results.push_back(resultFromNumber(number));
    script(results);
}

void MessageService::script(const std::vector<MessageResult>& answers) {
    for (const MessageResult answer : answers)
        if (!buttonFor(answer))
            throw std::invalid_argument("MessageService::script: an answer must be a button");
    // Appends behind answers still waiting. An empty list also switches to scripted mode, where
    // the next call fails unless answers were already queued.
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
    m_scripted = true;
}

// The failure handler stays set.
void MessageService::reset() {
    m_scripted = false;
    m_answers.clear();
    m_records.clear();
}

void MessageService::setScriptFailureHandler(std::function<void(const QString&)> handler) {
    m_failureHandler = std::move(handler);
}

} // namespace korva::ui
