#pragma once

#include "PageSetup.h"
#include "ReportExport.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

namespace korva::report {

//! One thing painted on a page, with its rectangle in design pixels from the sheet's top left.
//! It carries the name of the design item it comes from, so that tests and tools can find it.
struct KORVA_REPORT_EXPORT PageElement {
    enum class Kind { Text, Line, Image, Fill };

    Kind kind = Kind::Text;
    QString name;
    QRectF rect;
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor color = Qt::black;
    QImage image;
    double penWidth = 1.0;

    //! The rectangle in millimetres from the sheet's top left.
    QRectF rectMm() const;
};

//! A laid-out page: its number (from 1) and what it shows, in painting order.
struct KORVA_REPORT_EXPORT Page {
    int number = 0;
    std::vector<PageElement> elements;

    //! Every element that comes from the design item of that name, in painting order.
    std::vector<const PageElement*> elementsOf(const QString& name) const;
    //! The first such element, nullptr when the page has none.
    const PageElement* elementOf(const QString& name) const;
    //! The first text painted for that design item, nullptr when there is none.
    const PageElement* textOf(const QString& name) const;
};

//! A report laid out once into pages: what the preview, the printer and the PDF writer paint.
//! Layout rules are checked on it without pixels.
class KORVA_REPORT_EXPORT PageModel {
public:
    PageModel() = default;
    explicit PageModel(const PageSetup& setup)
        : m_setup(setup) {}

    const PageSetup& pageSetup() const { return m_setup; }
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    //! The name a saved file is proposed under and the title a PDF file carries; the title when
    //! none is set.
    const QString& documentTitle() const { return m_documentTitle.isEmpty() ? m_title : m_documentTitle; }
    void setDocumentTitle(const QString& title) { m_documentTitle = title; }

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    const Page& page(int index) const { return m_pages.at(static_cast<size_t>(index)); }
    const std::vector<Page>& pages() const { return m_pages; }
    Page& addPage();
    //! Adds a page laid out elsewhere, keeping its number.
    void appendPage(Page page) { m_pages.push_back(std::move(page)); }

    //! An element's rectangle from the top left of the printable area (inside the margins), the
    //! coordinates of the report's design.
    QRectF designRect(const PageElement& element) const;

private:
    PageSetup m_setup;
    QString m_title;
    QString m_documentTitle;
    std::vector<Page> m_pages;
};

} // namespace korva::report
