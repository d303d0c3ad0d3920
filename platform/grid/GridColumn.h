#pragma once

#include "GridExport.h"

#include <QColor>
#include <QString>
#include <Qt>
#include <functional>

namespace korva::db {
class Query;
}

namespace korva::grid {

//! What a column's footer cell shows: nothing, the sum of the column's values over every row of
//! the result, or the number of rows whose value is not empty.
enum class SummaryKind { None, Sum, Count };

//! One column of a grid view: the field it shows, how it looks and its footer summary. A plain
//! value: views copy it when they are given their columns.
//!
//! @code
//! GridColumn total(QStringLiteral("Total"), QStringLiteral("TOTAL"), 108);
//! total.setSummary(SummaryKind::Sum, QStringLiteral("#,##0.00"));
//! @endcode
class KORVA_GRID_EXPORT GridColumn {
public:
    //! Width of a column whose design gives none.
    static constexpr int DefaultWidth = 64;

    GridColumn() = default;
    GridColumn(QString caption, QString fieldName, int width = DefaultWidth);

    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name) { m_fieldName = name; }
    int width() const { return m_width; }
    void setWidth(int width) { m_width = width; }

    //! No alignment (the default) right-aligns number fields and left-aligns the others.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    //! The module centres every column header.
    Qt::Alignment headerAlignment() const { return m_headerAlignment; }
    void setHeaderAlignment(Qt::Alignment alignment) { m_headerAlignment = alignment; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    //! The text colour of the column's cell in a row (0-based) of the query, for a colour that
    //! depends on the row's values; an invalid colour, or no function (the default), keeps the
    //! grid's own. A listing printed from the grid colours its field the same way.
    using TextColor = std::function<QColor(db::Query& query, int row)>;
    const TextColor& textColor() const { return m_textColor; }
    void setTextColor(TextColor color) { m_textColor = std::move(color); }

    SummaryKind summaryKind() const { return m_summaryKind; }
    //! A number display format as DisplayFormat reads it: "#,##0.00" for a sum, "Total:,0" for a count.
    const QString& summaryFormat() const { return m_summaryFormat; }
    void setSummary(SummaryKind kind, const QString& format = {});

private:
    QString m_caption;
    QString m_fieldName;
    int m_width = DefaultWidth;
    Qt::Alignment m_alignment;
    Qt::Alignment m_headerAlignment = Qt::AlignCenter;
    bool m_visible = true;
    SummaryKind m_summaryKind = SummaryKind::None;
    QString m_summaryFormat;
    TextColor m_textColor;
};

} // namespace korva::grid
