/*
 * Finds a laid-out page's elements by the name of their design item, and converts rectangles from
 * sheet pixels to millimetres or design coordinates.
 */
#include "PageModel.h"

namespace korva::report {

QRectF PageElement::rectMm() const {
    return {PageSetup::toMm(rect.left()), PageSetup::toMm(rect.top()), PageSetup::toMm(rect.width()),
            PageSetup::toMm(rect.height())};
}

std::vector<const PageElement*> Page::elementsOf(const QString& name) const {
    std::vector<const PageElement*> result;
    for (const PageElement& element : elements) {
        if (element.name == name)
            result.push_back(&element);
    }
    return result;
}

const PageElement* Page::elementOf(const QString& name) const {
    for (const PageElement& element : elements) {
        if (element.name == name)
            return &element;
    }
    return nullptr;
}

const PageElement* Page::textOf(const QString& name) const {
    for (const PageElement& element : elements) {
        if (element.name == name && element.kind == PageElement::Kind::Text)
            return &element;
    }
    return nullptr;
}

// The reference points into the page vector, so adding another page may leave it dangling; fill
// one page before asking for the next.
Page& PageModel::addPage() {
    m_pages.emplace_back();
    m_pages.back().number = static_cast<int>(m_pages.size());
    return m_pages.back();
}

QRectF PageModel::designRect(const PageElement& element) const {
    // Margins of 10 mm are about 37.8 pixels, so an element at 57.8 on the sheet is at 20 in the
    // design.
    return element.rect.translated(-m_setup.printableRectPx().topLeft());
}

} // namespace korva::report
