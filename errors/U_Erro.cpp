#include "U_Erro.h"

#include "ErrorArtwork.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageService.h"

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

QPointer<TF_Erro> F_Erro;

namespace {

const QColor Navy(0x00, 0x00, 0x80);

void setNavyText(QWidget* widget, QPalette::ColorRole role) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::All, role, Navy);
    widget->setPalette(palette);
}

//! The screen the user is looking at: the one of the active window, else the primary one.
QScreen* currentScreen() {
    if (const QWidget* active = QApplication::activeWindow())
        if (QScreen* screen = active->screen())
            return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , Image1(new QLabel(this))
    , Image2(new QLabel(this))
    , Memo1(new QPlainTextEdit(this))
    , SpeedButton1(new QToolButton(this))
    , PopupMenu1(new QMenu(this))
    , Copiarinformaestcnicas1(new QAction(QStringLiteral("Copiar informações técnicas"), PopupMenu1))
    , Fechar1(new QAction(QStringLiteral("Fechar"), PopupMenu1))
    , m_handling([this] { ShowInconsistencies(); })
    , siLang_F_Erro(this) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    QPalette palette = this->palette();
    palette.setColor(QPalette::All, QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    const qreal ratio = qApp->devicePixelRatio();
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(errors::ErrorArtwork::background(Image1->size(), ratio));
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(errors::ErrorArtwork::icon(Image2->size(), ratio));
    Image2->setAttribute(Qt::WA_TranslucentBackground);
    Image2->setAttribute(Qt::WA_TransparentForMouseEvents);

    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setFrameShape(QFrame::NoFrame);
    // Long lines wrap at the memo's width; only a long message needs to scroll, and only down.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Font families are made at run time, not as literals: Qt's font cache keeps them after the
    // module is unloaded, and a literal's text would go with the library.
    QFont memoFont(QString::fromLatin1("MS Sans Serif"));
    memoFont.setPixelSize(11);
    Memo1->setFont(memoFont);
    setNavyText(Memo1, QPalette::Text);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    Memo1->setFocusPolicy(Qt::StrongFocus);

    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont buttonFont = SpeedButton1->font();
    buttonFont.setBold(true);
    SpeedButton1->setFont(buttonFont);
    setNavyText(SpeedButton1, QPalette::ButtonText);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    // The memo is the only control that takes the focus, so that Enter always reaches "Fechar".
    SpeedButton1->setFocusPolicy(Qt::NoFocus);

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WidgetShortcut);
    PopupMenu1->addAction(Copiarinformaestcnicas1);
    PopupMenu1->addAction(Fechar1);
    // The memo carries the menu's shortcut, as a context menu's shortcuts work while its control has
    // the focus.
    Memo1->addAction(Fechar1);

    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this,
                       [this] { SpeedButton1Click(SpeedButton1); });
    ui::connectGuarded(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(Fechar1); });
    ui::connectGuarded(Copiarinformaestcnicas1, &QAction::triggered, this,
                       [this] { Copiarinformaestcnicas1Click(Copiarinformaestcnicas1); });
    ui::connectGuarded(Memo1, &QWidget::customContextMenuRequested, this,
                       [this](const QPoint& position) { Memo1ContextPopup(position); });
    addTranslations();
}

void TF_Erro::addTranslations() {
    ui::LanguageTable& table = siLang_F_Erro;
    table.addWindowTitle({"Mensagem", "Mensaje", "Message"});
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
        if (dynamic_cast<const db::Abort*>(&E))
            return;
        const std::optional<errors::ErrorHandling::Message> message =
            m_handling.handle(errors::ErrorHandling::messageOf(E));
        if (!message)
            return;
        sMensagemTecnica = message->technical;
        Memo1->setPlainText(message->shown);
        showModal();
    } catch (const std::exception& error) {
        // Only the window system itself can get here; the event loop must still never see it.
        qWarning("TF_Erro: the error dialog failed: %s", error.what());
    } catch (...) {
        qWarning("TF_Erro: the error dialog failed");
    }
}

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
    auto* const window = new TF_ProcessarContabilizacaoInconsistencia(this);
    // Released once the error that brought it has been handled, whatever happens while it is open.
    const auto release = qScopeGuard([window] { window->deleteLater(); });
    window->Q_Inconsistencia->close();
    window->Q_Inconsistencia->open();
    if (!window->Q_Inconsistencia->isEmpty())
        window->exec();
}

void TF_Erro::showModal() {
    // An error raised while the dialog is open (from its own handlers) replaces the texts it shows.
    if (isVisible())
        return;
    if (const QScreen* screen = currentScreen())
        move(screen->availableGeometry().center() - rect().center());
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->setFocus();
    exec();
}

void TF_Erro::Memo1ContextPopup(const QPoint& position) {
    PopupMenu1->popup(Memo1->viewport()->mapToGlobal(position));
}

ui::Application::ExceptionHandler exceptionHandlerOf(TF_Erro* dialog) {
    return [dialog = QPointer<TF_Erro>(dialog)](QObject* sender, const std::exception& error) {
        if (dialog)
            dialog->Translate(sender, error);
        else
            ui::MessageService::instance().error(errors::ErrorHandling::messageOf(error));
    };
}

} // namespace korva
