#pragma once

#include "ErrorHandling.h"
#include "platform/ui/Application.h"
#include "platform/ui/DeferredContents.h"
#include "platform/ui/LanguageTable.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace korva {

//! The application-wide error dialog. Translate() is the module's exception handler: an online
//! accounting failure ("CTB_ONLINE" in the message) is answered with the list of the
//! inconsistencies the server recorded, any other error with the server's translation of its
//! message in a small borderless modal dialog. The raw message stays available as technical
//! information that "Copiar informações técnicas" puts on the clipboard.
//!
//! Nothing leaves Translate(): when the handler's own work fails (the translation query, the
//! recording or the clearing of inconsistencies), the dialog still shows the user's error (raw when
//! its translation failed), every failure is logged, and the technical text holds the user's error
//! followed by the failures.
//!
//! The module's own dialog is made at load and builds its controls and artwork the first time one
//! of them is used or it is shown (ui::Contents::OnFirstUse): most sessions never show it.
//!
//! @code
//! F_Erro = application.create<TF_Erro>();
//! application.setExceptionHandler(exceptionHandlerOf(F_Erro));
//! @endcode
class TF_Erro : public QDialog {
    Q_OBJECT
    ui::DeferredContents m_contents;

public:
    explicit TF_Erro(QWidget* parent = nullptr, ui::Contents contents = ui::Contents::Now);
    ~TF_Erro() override;

    ui::DeferredPart<QLabel> Image1;
    ui::DeferredPart<QLabel> Image2;
    ui::DeferredPart<QPlainTextEdit> Memo1;
    ui::DeferredPart<QToolButton> SpeedButton1;
    ui::DeferredPart<QMenu> PopupMenu1;
    ui::DeferredPart<QAction> Copiarinformaestcnicas1;
    ui::DeferredPart<QAction> Fechar1;

    //! Builds the controls first when they are not yet.
    void setVisible(bool visible) override;

    //! Shows an error: its inconsistencies, or its translation in the dialog, modally. Never
    //! throws; korva::db::Abort is ignored. Called while the dialog is already open, it replaces
    //! the texts of the open dialog.
    void Translate(QObject* Sender, const std::exception& E) noexcept;
    //! Closes the dialog with the result OK.
    void SpeedButton1Click(QObject* Sender);
    //! Puts the shown message and the technical text on the clipboard.
    void Copiarinformaestcnicas1Click(QObject* Sender);

    //! The raw message of the last error shown in the dialog; empty until the first.
    const QString& mensagemTecnica() const { return sMensagemTecnica; }

private:
    //! The report of the inconsistencies: a list window over the recorded rows, shown modally when
    //! it has any, released (deferred) afterwards.
    void ShowInconsistencies();
    void showModal();
    void Memo1ContextPopup(const QPoint& position);

    void buildContents();
    void addWindowTitle();
    void addTranslations();

    QString sMensagemTecnica;
    const errors::ErrorHandling m_handling;
    //! The dialog's texts in the three languages; the message itself is the server's translation.
    ui::LanguageTable siLang_F_Erro;
};

//! The error dialog of the module, created at load and destroyed by LibExit.
extern QPointer<TF_Erro> F_Erro;

//! The exception handler to bind to the application object: Translate of the dialog while it
//! exists; once it is gone, an error message box with the error's text.
ui::Application::ExceptionHandler exceptionHandlerOf(TF_Erro* dialog);

} // namespace korva
