#pragma once

#include "ReportExport.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>

namespace korva::db {
class Query;
}

namespace korva::report {

//! One printed element of a band's design: a label, a data field (one line, or a memo that makes
//! its band grow), a picture, a horizontal line or a system value (date and time, page number).
//! Its geometry is in design pixels from the band's top left.
class KORVA_REPORT_EXPORT ReportItem {
public:
    enum class Kind { Label, DataField, Memo, Image, Line, DateTime, Date, PageNumber };

    ReportItem(QString name, Kind kind, QRectF geometry);

    const QString& name() const { return m_name; }
    Kind kind() const { return m_kind; }
    bool isText() const { return m_kind != Kind::Image && m_kind != Kind::Line; }

    QRectF geometry() const { return m_geometry; }
    void setGeometry(const QRectF& geometry) { m_geometry = geometry; }
    double left() const { return m_geometry.left(); }
    void setLeft(double left) { m_geometry.moveLeft(left); }
    void setTop(double top) { m_geometry.moveTop(top); }
    void setWidth(double width) { m_geometry.setWidth(width); }
    double right() const { return m_geometry.left() + m_geometry.width(); }

    //! A disabled item is not printed.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    //! A free number for the band's handlers (the house report marks a loaded logo with it).
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    //! A label's text; the prefix of a system value.
    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name) { m_fieldName = name; }

    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    //! A data field's text colour for one record (0-based row) of the report's dataset; an invalid
    //! colour, or no function (the default), prints in color().
    using RowColor = std::function<QColor(db::Query& dataSet, int row)>;
    const RowColor& rowColor() const { return m_rowColor; }
    void setRowColor(RowColor color) { m_rowColor = std::move(color); }
    //! Horizontal alignment of the text within the item.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    //! An auto-sized text item takes the width of its text, growing from its left edge (or towards
    //! its right edge when right-aligned).
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize) { m_autoSize = autoSize; }
    //! Placed against the band's edge its alignment names (right-aligned: its right edge on the
    //! band's right edge), whatever the band's width.
    bool alignToBand() const { return m_alignToBand; }
    void setAlignToBand(bool align) { m_alignToBand = align; }
    //! The background colour; none (the default) is transparent.
    QColor background() const { return m_background; }
    void setBackground(const QColor& color) { m_background = color; }

    //! A picture, stretched to the item's size.
    QImage picture() const { return m_picture; }
    void setPicture(const QImage& picture) { m_picture = picture; }
    //! A line's pen width in design pixels.
    double penWidth() const { return m_penWidth; }
    void setPenWidth(double width) { m_penWidth = width; }

private:
    QString m_name;
    Kind m_kind;
    QRectF m_geometry;
    bool m_enabled = true;
    int m_tag = 0;
    QString m_text;
    QString m_fieldName;
    QFont m_font;
    QColor m_color = Qt::black;
    RowColor m_rowColor;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_autoSize = false;
    bool m_alignToBand = false;
    QColor m_background;
    QImage m_picture;
    double m_penWidth = 1.0;
};

} // namespace korva::report
