#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

namespace korva::errors {

//! What the error dialog does with an error, apart from the windows it shows: the choice between
//! an accounting-integration failure and any other error, the server's translation of a message,
//! and the recording and clearing of accounting inconsistencies around their report.
//!
//! handle() never throws. An error raised while it works (the translation query, the recording or
//! the clearing of inconsistencies failing, the report window failing) is logged with qWarning and
//! kept: the dialog still shows the user's own error (its translation, or its raw text when the
//! translation failed), and the technical text holds the user's error followed by every failure
//! of the handler, one per line.
//!
//! @code
//! const ErrorHandling handling([] { showInconsistencyWindow(); });
//! if (const auto message = handling.handle(ErrorHandling::messageOf(error)))
//!     showDialog(message->shown, message->technical);
//! @endcode
class ErrorHandling {
public:
    //! What the dialog is to show: the text of its memo, and the technical text kept for copying.
    struct Message {
        QString shown;
        QString technical;

        bool operator==(const Message&) const = default;
    };

    //! Shows the recorded inconsistencies; runs between their recording and their clearing and may
    //! throw (korva::db::Abort ends it silently).
    using ReportInconsistencies = std::function<void()>;

    explicit ErrorHandling(ReportInconsistencies report);

    //! Whether a message marks a failed online accounting posting: it holds "CTB_ONLINE", in exactly
    //! that letter case, anywhere.
    static bool isAccountingFailure(const QString& message);

    //! The text of an error: the server's text verbatim for a database error, else what() (UTF-8).
    static QString messageOf(const std::exception& error);

    //! The server's translation of a message; empty when the server returns no row or NULL.
    //! Throws korva::db::DatabaseError when the query fails.
    static QString translate(const QString& message);
    //! The server writes the session's pending inconsistencies into the table.
    static void recordInconsistencies();
    //! The server forgets the pending inconsistencies and the table is emptied.
    static void clearInconsistencies();

    //! Handles one error's message. For an accounting failure: records the inconsistencies, reports
    //! them, then clears them whatever the report did; nothing is to be shown in the dialog unless
    //! one of these steps failed. For any other message: its translation, with the message as the
    //! technical text. Failures of these steps: see the class comment.
    std::optional<Message> handle(const QString& message) const noexcept;

    //! The clipboard text of "Copiar informações técnicas": a heading, the shown text, an empty
    //! line, a second heading and the technical text, every line ended by CR LF. The headings are
    //! in the session's language.
    static QString technicalInformation(const QString& shown, const QString& technical);

private:
    //! Records, reports and clears; the raw texts of the steps that failed.
    QStringList handleAccountingFailure() const noexcept;
    //! The translation of message; message itself when the translation fails (added to failures).
    static QString shownText(const QString& message, QStringList& failures) noexcept;
    static QString technicalText(const QString& message, const QStringList& failures);
    //! Logs a failure of the handler; returns it.
    static QString logged(const QString& failure);

    ReportInconsistencies m_report;
};

} // namespace korva::errors
