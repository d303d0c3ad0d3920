/*
 * Shows one field of the current record as text, rewritten from scratch by refresh each time the
 * link calls back or the field name changes.
 */
#include "DataLabel.h"

#include "DataLink.h"
#include "platform/db/Query.h"

#include <QApplication>

namespace korva::grid {

// The link does not call back while it is constructed, so refresh never runs before m_link is set.
DataLabel::DataLabel(QWidget* parent)
    : QLabel(parent)
    , m_link(new DataLink([this] { refresh(); }, this)) {}

void DataLabel::setDataSource(db::DataSource* source) {
    m_link->setDataSource(source);
}

void DataLabel::setFieldName(const QString& name) {
    m_fieldName = name;
    refresh();
}

void DataLabel::setEmphasized(bool emphasized) {
    m_emphasized = emphasized;
    QFont own = font();
    own.setBold(emphasized);
    setFont(own);
    QPalette colours = palette();
    // Turning emphasis off takes the text colour from the application's palette, not the one the
    // label had before.
    colours.setColor(QPalette::WindowText, emphasized ? QColor(0x00, 0x00, 0x80)
                                                      : QApplication::palette().color(QPalette::WindowText));
    setPalette(colours);
}

void DataLabel::refresh() {
    db::Query* query = m_link->query();
    // A missing or inactive query, or a field that is not found, empties the label.
    const db::Field* field = query && query->isActive() ? query->findField(m_fieldName) : nullptr;
    setText(field ? field->displayText() : QString());
}

} // namespace korva::grid
