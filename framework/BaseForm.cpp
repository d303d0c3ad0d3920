/*
 * Gives a dialog a fixed life cycle of overridable handlers: creation once before the first
 * showing, a show handler, one route for closing, and a destroy handler that runs while the object
 * is whole. Qt's events and virtual calls are turned into these handlers, several of them run
 * through ui::guarded. The constructor also places the tool bar strip, either on the window or in
 * a separate holder.
 */
#include "BaseForm.h"

#include "EnterNavigation.h"
#include "KeyPreview.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WindowLook.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::framework {

BaseForm::BaseForm(QWidget* parent, StripHolder makeHolder)
    : QDialog(parent)
    , m_layout(ui::WindowLook::column(this))
    , m_stripHolder(makeHolder ? makeHolder(this) : nullptr)
    , m_strip(m_stripHolder ? static_cast<QWidget*>(m_stripHolder) : this)
    , Panel_ToolBar(m_strip.Panel_ToolBar)
    , Panel_TopToolBar(m_strip.Panel_TopToolBar)
    , ToolBar1(m_strip.ToolBar1)
    , Bevel_Panel(m_strip.Bevel_Panel) {
    ui::WindowLook::applyDesignFont(this);
    if (!m_stripHolder) {
        m_layout->addWidget(Panel_ToolBar);
        return;
    }
    QVBoxLayout* const holderLayout = ui::WindowLook::column(m_stripHolder);
    holderLayout->addWidget(Panel_ToolBar);
    // The stretch takes the spare height and keeps the strip at the top of its holder.
    holderLayout->addStretch(1);
    m_layout->addWidget(m_stripHolder);
}

BaseForm::~BaseForm() = default;

void BaseForm::operator delete(BaseForm* window, std::destroying_delete_t) {
    // The whole window is still there: the descendant's FormDestroy runs, not only this class's.
    ui::guarded(window, [window] { window->FormDestroy(window); });
    // This finds the start of the most derived object, the address to free. It must be taken
    // before the destructor, after which the type is gone.
    void* const allocation = dynamic_cast<void*>(window);
    window->~BaseForm();
    ::operator delete(allocation);
}

void BaseForm::ensureCreated() {
    if (m_created)
        return;
    // Set before the handler runs, so a nested call does not create twice; a handler that throws
    // is not run again.
    m_created = true;
    FormCreate(this);
}

void BaseForm::FormCreate(QObject*) {}

void BaseForm::FormShow(QObject*) {}

void BaseForm::FormClose(QObject*, CloseAction&) {}

void BaseForm::FormDestroy(QObject*) {}

void BaseForm::FormKeyPress(QObject*, QChar&) {}

void BaseForm::B_SairClick(QObject*) {
    close();
}

void BaseForm::Sair1Click(QObject*) {
    if (m_exitButton)
        m_exitButton->click();
}

void BaseForm::bindExit(QToolButton* exitButton, QAction* exitItem) {
    m_exitButton = exitButton;
    bindCommand(exitButton, &BaseForm::B_SairClick, exitItem, &BaseForm::Sair1Click);
}

void BaseForm::setVisible(bool visible) {
    if (visible && !m_created)
        ui::guarded(this, [this] { ensureCreated(); });
    QDialog::setVisible(visible);
}

void BaseForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as a restore after minimising, and do
    // not count as showing.
    if (!event->spontaneous() && m_showHandlerAttached)
        ui::guarded(this, [this] { FormShow(this); });
}

void BaseForm::reject() {
    // Every way of closing (Esc included) goes through the closing handler.
    if (m_closeFlow.rejectShouldProceed())
        QDialog::reject();
    else
        close();
}

void BaseForm::closeEvent(QCloseEvent* event) {
    m_closeFlow.handle(event, [this](QCloseEvent* e) { QDialog::closeEvent(e); });
}

void BaseForm::previewKeys() {
    new KeyPreview(this, [this](QKeyEvent& event) { return offerKey(event); });
}

void BaseForm::bindHandler(QToolButton* button, Handler handler) {
    ui::connectGuarded(button, &QToolButton::clicked, this,
                       [button, handler = std::move(handler)] { handler(button); });
}

void BaseForm::bindHandler(QAction* item, Handler handler) {
    ui::connectGuarded(item, &QAction::triggered, this,
                       [item, handler = std::move(handler)] { handler(item); });
}

bool BaseForm::offerKey(const QKeyEvent& event) {
    // A null character means the key is not one to offer.
    QChar key = EnterNavigation::keyChar(event);
    if (key.isNull())
        return false;
    // The handler gets the key by reference and swallows it by making it null, which returns true;
    // an untouched 'a' returns false.
    FormKeyPress(this, key);
    return key.isNull();
}

} // namespace korva::framework
