#pragma once

#include "ReportExport.h"
#include "ReportItem.h"

#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace korva::report {

//! A horizontal strip of a report: the page header and footer printed on every page, the column
//! header under the page header, and the detail printed once per record. A band owns its items;
//! items keep their address while the band lives.
class KORVA_REPORT_EXPORT ReportBand {
public:
    enum class Type { PageHeader, ColumnHeader, Detail, PageFooter };

    ReportBand(QString name, Type type, double height);

    const QString& name() const { return m_name; }
    Type type() const { return m_type; }
    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    QColor background() const { return m_background; }
    void setBackground(const QColor& color) { m_background = color; }
    //! A line along the band's top edge.
    bool topLine() const { return m_topLine; }
    void setTopLine(bool line) { m_topLine = line; }

    //! Adds an item at its design geometry.
    ReportItem* add(const QString& name, ReportItem::Kind kind, const QRectF& geometry);
    //! Adds an item to the right of the items already on the band: its left edge becomes the
    //! largest right edge on the band, the new item counted at left 0 and width 10, plus 10, and at
    //! least 1; so the first item starts at 20 and the next one 10 pixels after the previous one.
    ReportItem* addToTheRight(const QString& name, ReportItem::Kind kind, double top, double width,
                              double height);
    void remove(const ReportItem* item);
    const std::vector<std::unique_ptr<ReportItem>>& items() const { return m_items; }
    ReportItem* item(const QString& name) const;

    //! Called each time the band is about to print.
    std::function<void(ReportBand&)> beforePrint;

private:
    QString m_name;
    Type m_type;
    double m_height;
    bool m_enabled = true;
    QColor m_background;
    bool m_topLine = false;
    std::vector<std::unique_ptr<ReportItem>> m_items;
};

} // namespace korva::report
