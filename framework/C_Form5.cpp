#include "C_Form5.h"

#include "EnterNavigation.h"
#include "KeyPreview.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>

namespace korva {

using framework::EnterNavigation;

TF_Single_Form5::TF_Single_Form5(QWidget* parent)
    : TF_Global_Form5(parent)
    , B_Sair(toolBar().addSpeedButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                      QStringLiteral("Fechar a tela")))
    , PopupMenu3(new QMenu(this))
    , Sair1(framework::addMenuItem(this, PopupMenu3, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                                   {QKeySequence(Qt::Key_Escape)})) {
    setObjectName(QStringLiteral("TF_Single_Form5"));
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    framework::setContextMenu(this, PopupMenu3);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    new framework::KeyPreview(this, [this](QKeyEvent& event) {
        QChar key = EnterNavigation::keyChar(event);
        if (key.isNull())
            return false;
        FormKeyPress(this, key);
        return key.isNull();
    });
    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    ui::connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
}

TF_Single_Form5::~TF_Single_Form5() {
    ui::guarded(this, [this] { TF_Single_Form5::FormDestroy(this); });
}

void TF_Single_Form5::ensureCreated() {
    if (m_created)
        return;
    m_created = true;
    FormCreate(this);
}

void TF_Single_Form5::setVisible(bool visible) {
    if (visible && !m_created)
        ui::guarded(this, [this] { ensureCreated(); });
    TF_Global_Form5::setVisible(visible);
}

void TF_Single_Form5::showEvent(QShowEvent* event) {
    TF_Global_Form5::showEvent(event);
    if (!event->spontaneous())
        ui::guarded(this, [this] { FormShow(this); });
}

void TF_Single_Form5::FormCreate(QObject*) {
    // Windows already on the screen repaint before the descendant goes on building this one.
    ui::Application::processMessages();
}

void TF_Single_Form5::FormShow(QObject*) {}

void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key) {
    if (EnterNavigation::handle(focusWidget(), Key, EnterNavigation::MultiLine::KeepsEnter))
        focusNextChild();
}

void TF_Single_Form5::FormDestroy(QObject*) {}

void TF_Single_Form5::B_SairClick(QObject*) {
    close();
}

void TF_Single_Form5::Sair1Click(QObject*) {
    B_Sair->click();
}

} // namespace korva
