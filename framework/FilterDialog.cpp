/*
 * Keeps one factory for the whole process, which setFactory() replaces and create() calls for each
 * new dialog.
 */
#include "FilterDialog.h"

namespace korva::framework {

namespace {
// Built on first use, so a module can register from a static initializer whatever the order in
// which files are initialized.
FilterDialog::Factory& registeredFactory() {
    static FilterDialog::Factory factory;
    return factory;
}
} // namespace

FilterDialog::~FilterDialog() = default;

void FilterDialog::setFactory(Factory factory) {
    registeredFactory() = std::move(factory);
}

std::unique_ptr<FilterDialog> FilterDialog::create(QWidget& listWindow) {
    // Calling an empty std::function would throw, hence the test.
    const Factory& factory = registeredFactory();
    return factory ? factory(listWindow) : nullptr;
}

const ui::LanguageTexts& FilterDialog::unavailableNotice() {
    static const ui::LanguageTexts texts{QStringLiteral("O filtro não está disponível nesta janela."),
                                         QStringLiteral("El filtro no está disponible en esta ventana."),
                                         QStringLiteral("The filter is not available in this window.")};
    return texts;
}

} // namespace korva::framework
