#include "WindowLook.h"

#include "DesignFonts.h"

#include <QFont>
#include <QVBoxLayout>
#include <QWidget>

namespace korva::ui {

QVBoxLayout* WindowLook::column(QWidget* window) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QStringList WindowLook::designFamilies() {
    // Font families are made at run time, not as literals: Qt's font cache keeps them after the
    // module is unloaded, and a literal's text would go with the library.
    return DesignFonts::installed({QString::fromLatin1("MS Sans Serif"),
                                   QString::fromLatin1("Microsoft Sans Serif"),
                                   QString::fromLatin1("DejaVu Sans")});
}

void WindowLook::applyDesignFont(QWidget* window) {
    QFont designFont = window->font();
    designFont.setFamilies(designFamilies());
    designFont.setPointSize(8);
    window->setFont(designFont);
}

} // namespace korva::ui
