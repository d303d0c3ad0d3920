#pragma once

#include "GridColumn.h"

#include <QString>
#include <Qt>

namespace korva::grid {

//! What a grid's footer row reads from its view and asks of it: each column's summary, the text and
//! alignment of its footer cell, and a change of summary chosen from the footer's menu. TableView
//! is one; the footer knows the view through this only.
class FooterSource {
public:
    virtual ~FooterSource() = default;

    virtual const GridColumn& gridColumn(int column) const = 0;
    virtual Qt::Alignment cellAlignment(int column) const = 0;
    virtual QString footerText(int column) = 0;
    virtual void setColumnSummary(int column, SummaryKind kind, const QString& format) = 0;

protected:
    FooterSource() = default;
    FooterSource(const FooterSource&) = default;
    FooterSource& operator=(const FooterSource&) = default;
};

} // namespace korva::grid
