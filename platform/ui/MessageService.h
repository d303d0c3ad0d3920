#pragma once

#include "MessageTypes.h"
#include "UiExport.h"

#include <QString>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

namespace korva::ui {

//! One message box shown (or answered from a script) by the MessageService.
struct MessageRecord {
    MessageKind kind;
    QString text;
    MessageButtons buttons;
    QString title;

    bool operator==(const MessageRecord&) const = default;
};

//! The module's single way to show message boxes: warnings, information, errors and questions, as
//! modal QMessageBox dialogs captioned with the application's display name.
//!
//! Tests replace the dialogs with a script: script() queues answers and switches to scripted mode,
//! where each call takes the next answer instead of showing a dialog and is recorded. A call with
//! no answer left, or whose answer is not one of the buttons offered, throws std::logic_error after
//! telling the script failure handler, so that a test fails instead of waiting for a click.
//! @code
//! MessageService::instance().script({6, 2}); // Yes to the first question, Cancel to the second
//! @endcode
class KORVA_UI_EXPORT MessageService {
public:
    static MessageService& instance();

    MessageService(const MessageService&) = delete;
    MessageService& operator=(const MessageService&) = delete;

    //! A message box with a single OK button.
    MessageResult warning(const QString& text) { return show(MessageKind::Warning, text, MessageButton::Ok); }
    MessageResult information(const QString& text) {
        return show(MessageKind::Information, text, MessageButton::Ok);
    }
    MessageResult error(const QString& text) { return show(MessageKind::Error, text, MessageButton::Ok); }
    //! A confirmation, by default with the buttons Yes and No.
    MessageResult question(const QString& text,
                           MessageButtons buttons = MessageButton::Yes | MessageButton::No) {
        return show(MessageKind::Question, text, buttons);
    }
    //! A message box of any kind; no buttons means OK, an empty title the application's display
    //! name. Returns the button chosen; closing a box that offers Cancel gives Cancel.
    MessageResult show(MessageKind kind, const QString& text, MessageButtons buttons,
                       const QString& title = {});

    //! Queues answers (modal result numbers: 1 OK, 2 Cancel, 6 Yes, 7 No) and enters scripted mode.
    //! Throws std::invalid_argument for any other number.
    void script(std::initializer_list<int> answers);
    void script(const std::vector<MessageResult>& answers);
    //! Leaves scripted mode and forgets the queued answers and the records.
    void reset();
    bool isScripted() const { return m_scripted; }
    //! Answers queued and not yet taken.
    std::size_t pendingAnswers() const { return m_answers.size(); }

    //! The calls made in scripted mode, oldest first.
    const std::vector<MessageRecord>& recorded() const { return m_records; }
    void clearRecorded() { m_records.clear(); }

    //! Called with a description before a scripted call throws; a test main binds it to the test
    //! framework's failure report, since the exception itself may end in an exception handler.
    void setScriptFailureHandler(std::function<void(const QString& description)> handler);

private:
    MessageService() = default;

    MessageResult answerFromScript(const MessageRecord& record);
    [[noreturn]] void failScript(const QString& description);
    static MessageResult showDialog(const MessageRecord& record);

    bool m_scripted = false;
    std::deque<MessageResult> m_answers;
    std::vector<MessageRecord> m_records;
    std::function<void(const QString&)> m_failureHandler;
};

} // namespace korva::ui
