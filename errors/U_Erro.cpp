/*
 * Turns an exception into something the user can read, either a list of recorded inconsistencies
 * or a small modal message. The handler made by exceptionHandlerOf() passes the exception to
 * Translate(), which asks m_handling for a message; the list is reached through the callback given
 * to m_handling, and an empty answer means there is nothing left to show. Otherwise the shown text
 * goes to the memo, the technical text to sMensagemTecnica, and showModal() runs the dialog. The
 * controls are built on demand by m_contents, so code that reaches for one may trigger
 * buildContents().
 */
#include "U_Erro.h"

#include "ErrorArtwork.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WindowLook.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QToolButton>
#include <QtGlobal>

namespace korva {

// A QPointer turns null by itself when the dialog is destroyed, so a late reader finds null and
// not a dangling address.
QPointer<TF_Erro> F_Erro;

namespace {

const QColor Navy(0x00, 0x00, 0x80);

void setNavyText(QWidget* widget, QPalette::ColorRole role) {
    QPalette palette = widget->palette();
    // QPalette::All covers the active, inactive and disabled groups, so the colour does not change
    // when the window loses the focus.
    palette.setColor(QPalette::All, role, Navy);
    widget->setPalette(palette);
}

//! The screen the user is looking at: the one of the active window, else the primary one.
QScreen* currentScreen() {
    // There is no active window while another application has the focus. The primary screen can
    // also be null when no screen is attached, which is why showModal() tests the result.
    if (const QWidget* active = QApplication::activeWindow())
        if (QScreen* screen = active->screen())
            return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace

// m_contents is declared before the deferred parts, so it exists when they take it. The callback
// for m_handling only stores this object's address here; it runs later, from Translate().
TF_Erro::TF_Erro(QWidget* parent, ui::Contents contents)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , Image1(m_contents)
    , Image2(m_contents)
    , Memo1(m_contents)
    , SpeedButton1(m_contents)
    , PopupMenu1(m_contents)
    , Copiarinformaestcnicas1(m_contents)
    , Fechar1(m_contents)
    , m_handling([this] { ShowInconsistencies(); })
    , siLang_F_Erro(this) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    QPalette palette = this->palette();
    palette.setColor(QPalette::All, QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    // The caption follows the session's language before the controls exist.
    addWindowTitle();
    // Only the recipe is stored here; with OnFirstUse the constructor ends without any control.
    m_contents.setBuilder([this] { buildContents(); });
    if (contents == ui::Contents::Now)
        m_contents.ensure();
}

void TF_Erro::setVisible(bool visible) {
    // Both show() and exec() come through here, so the controls exist before the window appears.
    // Hiding builds nothing.
    if (visible)
        m_contents.ensure();
    QDialog::setVisible(visible);
}

void TF_Erro::buildContents() {
    // Sibling widgets stack in the order they are made. The background covers the whole 479 x 208
    // window, so it has to come first or it would hide the icon, the memo and the button.
    auto* const image1 = Image1.set(new QLabel(this));
    auto* const image2 = Image2.set(new QLabel(this));
    auto* const memo = Memo1.set(new QPlainTextEdit(this));
    auto* const button = SpeedButton1.set(new QToolButton(this));
    auto* const menu = PopupMenu1.set(new QMenu(this));
    auto* const copyAction =
        Copiarinformaestcnicas1.set(new QAction(QStringLiteral("Copiar informações técnicas"), menu));
    auto* const closeAction = Fechar1.set(new QAction(QStringLiteral("Fechar"), menu));

    // The artwork is asked for at the screen's pixel ratio, in addition to its logical size, so
    // that it can be drawn sharp on a scaled display.
    const qreal ratio = qApp->devicePixelRatio();
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(0, 0, 479, 208);
    image1->setPixmap(errors::ErrorArtwork::background(image1->size(), ratio));
    image1->setAttribute(Qt::WA_TranslucentBackground);
    // Mouse events pass through the picture to what lies beneath it, as they do for the icon.
    image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    image2->setObjectName(QStringLiteral("Image2"));
    image2->setGeometry(164, 14, 53, 57);
    image2->setPixmap(errors::ErrorArtwork::icon(image2->size(), ratio));
    image2->setAttribute(Qt::WA_TranslucentBackground);
    image2->setAttribute(Qt::WA_TransparentForMouseEvents);

    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setGeometry(159, 71, 305, 90);
    memo->setReadOnly(true);
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setFrameShape(QFrame::NoFrame);
    // Long lines wrap at the memo's width; only a long message needs to scroll, and only down.
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont memoFont;
    memoFont.setFamilies(ui::WindowLook::designFamilies());
    memoFont.setPixelSize(11);
    memo->setFont(memoFont);
    setNavyText(memo, QPalette::Text);
    // The default context menu is replaced: the memo only emits a signal, and Memo1ContextPopup()
    // opens the dialog's own menu.
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    memo->setFocusPolicy(Qt::StrongFocus);

    button->setObjectName(QStringLiteral("SpeedButton1"));
    button->setGeometry(270, 169, 100, 25);
    button->setText(QStringLiteral("&OK"));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont buttonFont = button->font();
    buttonFont.setBold(true);
    button->setFont(buttonFont);
    setNavyText(button, QPalette::ButtonText);
    button->setCursor(Qt::PointingHandCursor);
    // The memo is the only control that takes the focus, so that Enter always reaches "Fechar".
    button->setFocusPolicy(Qt::NoFocus);

    menu->setObjectName(QStringLiteral("PopupMenu1"));
    copyAction->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    closeAction->setObjectName(QStringLiteral("Fechar1"));
    // Return is the main key and Enter the one on the keypad; Qt treats them as two keys, so both
    // are listed.
    closeAction->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // With this context the shortcut fires only while a widget that carries the action has the
    // focus.
    closeAction->setShortcutContext(Qt::WidgetShortcut);
    menu->addAction(copyAction);
    menu->addAction(closeAction);
    // The memo carries the menu's shortcut, as a context menu's shortcuts work while its control has
    // the focus.
    memo->addAction(closeAction);

    ui::connectGuarded(button, &QToolButton::clicked, this, [this, button] { SpeedButton1Click(button); });
    ui::connectGuarded(closeAction, &QAction::triggered, this,
                       [this, closeAction] { SpeedButton1Click(closeAction); });
    ui::connectGuarded(copyAction, &QAction::triggered, this,
                       [this, copyAction] { Copiarinformaestcnicas1Click(copyAction); });
    ui::connectGuarded(memo, &QWidget::customContextMenuRequested, this,
                       [this](const QPoint& position) { Memo1ContextPopup(position); });
    // This runs after the object names are set, because the entries refer to the controls by those
    // names.
    addTranslations();
}

void TF_Erro::addWindowTitle() {
    siLang_F_Erro.addWindowTitle({"Mensagem", "Mensaje", "Message"});
}

void TF_Erro::addTranslations() {
    ui::LanguageTable& table = siLang_F_Erro;
    table.addText(QStringLiteral("SpeedButton1"), {"&OK", "&OK", "&OK"});
    table.addText(
        QStringLiteral("Copiarinformaestcnicas1"),
        {"Copiar informações técnicas", "Copiar información técnica", "Copy technical information"});
    table.addText(QStringLiteral("Fechar1"), {"Fechar", "Cerrar", "Close"});
}

TF_Erro::~TF_Erro() = default;

void TF_Erro::Translate(QObject* Sender, const std::exception& E) noexcept {
    Q_UNUSED(Sender)
    try {
        // An Abort is a silent cancellation, so neither the memo nor the technical text is
        // touched.
        if (dynamic_cast<const db::Abort*>(&E))
            return;
        const std::optional<errors::ErrorHandling::Message> message =
            m_handling.handle(errors::ErrorHandling::messageOf(E));
        if (!message)
            return;
        // Both texts are replaced before showModal(), which returns at once for an open dialog; a
        // second error therefore still appears in it.
        sMensagemTecnica = message->technical;
        Memo1->setPlainText(message->shown);
        showModal();
    } catch (const std::exception& error) {
        // Only the window system itself can get here; the event loop must still never see it.
        qWarning("TF_Erro: the error dialog failed: %s", error.what());
    } catch (...) {
        // An exception leaving a noexcept function ends the program, so types outside
        // std::exception are caught as well.
        qWarning("TF_Erro: the error dialog failed");
    }
}

// The button and the "Fechar" action share this handler. done() ends the exec() that showModal()
// is waiting in.
void TF_Erro::SpeedButton1Click(QObject* Sender) {
    Q_UNUSED(Sender)
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject* Sender) {
    Q_UNUSED(Sender)
    QGuiApplication::clipboard()->setText(
        errors::ErrorHandling::technicalInformation(Memo1->toPlainText(), sMensagemTecnica));
}

void TF_Erro::ShowInconsistencies() {
    // If the constructor throws, for instance because its query cannot open, the guard below is
    // not yet armed and the error goes straight to the caller.
    auto* const window = new TF_ProcessarContabilizacaoInconsistencia(this);
    // Released once the error that brought it has been handled, whatever happens while it is open.
    const auto release = qScopeGuard([window] { window->deleteLater(); });
    // The window's constructor already opened the query; closing and opening it runs the statement
    // again, so the test below looks at fresh rows.
    window->Q_Inconsistencia->close();
    window->Q_Inconsistencia->open();
    if (!window->Q_Inconsistencia->isEmpty())
        window->exec();
}

void TF_Erro::showModal() {
    // An error raised while the dialog is open (from its own handlers) replaces the texts it shows.
    if (isVisible())
        return;
    // The available area leaves out the task bar. On one of 1920 x 1040 at the origin the centre
    // is (959, 519), less the dialog's own (239, 103), which puts its corner at (720, 416). With
    // no screen the position is left alone.
    if (const QScreen* screen = currentScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The view goes back to the top, so a long message is read from its first line.
    Memo1->moveCursor(QTextCursor::Start);
    // The memo needs the focus for the Return and Enter shortcut it carries to work.
    Memo1->setFocus();
    exec();
}

void TF_Erro::Memo1ContextPopup(const QPoint& position) {
    // A scroll area reports the position in its viewport's coordinates, so the viewport does the
    // mapping. popup() returns at once and does not wait for a choice.
    PopupMenu1->popup(Memo1->viewport()->mapToGlobal(position));
}

ui::Application::ExceptionHandler exceptionHandlerOf(TF_Erro* dialog) {
    // The handler can outlive the dialog; the guarded pointer is tested on each call, and without
    // the dialog the error goes to a plain message box, untranslated.
    return [dialog = QPointer<TF_Erro>(dialog)](QObject* sender, const std::exception& error) {
        if (dialog)
            dialog->Translate(sender, error);
        else
            ui::MessageService::instance().error(errors::ErrorHandling::messageOf(error));
    };
}

} // namespace korva
