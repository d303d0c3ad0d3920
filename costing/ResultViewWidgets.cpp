/*
 * Builds the widgets and data-set objects of the result views, each under the object name its
 * caller gives. Data runs from a query through a data source into a grid or branch selector, so a
 * view is put together in that order. The helpers keep no state: what they create belongs to the
 * Qt parent passed in. Nothing is opened here, and figure formats come last, since they are set on
 * the fields of a view that is already open.
 */
#include "ResultViewWidgets.h"

#include "ResultViewColumns.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/grid/TableView.h"
#include "platform/ui/FormHelpers.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::costing::resultwidgets {

using ui::named;

db::Query* query(QObject* owner, const char* name, const db::Statement& statement) {
    auto* q = named(new db::Query(owner), name);
    q->setStatement(statement);
    return q;
}

db::DataSource* source(QObject* owner, const char* name, db::Query* dataSet) {
    auto* s = named(new db::DataSource(owner), name);
    s->setDataSet(dataSet);
    return s;
}

grid::TableView* resultGrid(QWidget* parent, const char* name, const ResultViewColumns& columns,
                            db::DataSource* rows) {
    auto* view = named(new grid::TableView(parent), name);
    columns.applyTo(*view);
    view->setColumnSizing(grid::ColumnSizing::FitToWidth);
    view->setFooterVisible(true);
    view->setDataSource(rows);
    return view;
}

grid::LookupComboBox* branchSelector(QWidget* parent, const char* name, db::DataSource* branches) {
    auto* selector = named(new grid::LookupComboBox(parent), name);
    selector->setDataSource(branches);
    selector->setKeyField(QStringLiteral("CODIGO_EMPRESA_FILIAL"));
    selector->setListField(QStringLiteral("RAZAO_SOCIAL"));
    selector->setMinimumWidth(360);
    return selector;
}

QToolButton* drillDownButton(QWidget* parent, const char* name, const char* hint) {
    auto* button = named(new QToolButton(parent), name);
    button->setAutoRaise(true);
    // Clicking the button leaves the keyboard focus where it was, for example on the grid's
    // current row.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(32, 32);
    button->setIcon(button->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(QString::fromUtf8(hint));
    button->setEnabled(false);
    return button;
}

QWidget* pageHolding(const QTabWidget* pages, QWidget* widget) {
    // Starts with the widget itself, so a page passed in is found as its own holder. The climb is
    // needed because indexOf knows the pages alone, not what is nested in them. A null widget
    // skips the loop and gives nullptr.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (pages->indexOf(w) >= 0)
            return w;
    }
    return nullptr;
}

QWidget* closingSubPage(QTabWidget* pages, const char* name, const char* caption) {
    auto* page = named(new QWidget(pages), name);
    pages->addTab(page, QString::fromUtf8(caption));
    return page;
}

QWidget* buttonPanel(QWidget* page, QToolButton* button) {
    auto* panel = new QWidget(page);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 0, 0, 0);
    // The button passes to the panel, which from then on deletes it, whatever parent it was
    // created with.
    button->setParent(panel);
    column->addWidget(button);
    // The stretch takes the spare height and keeps the button at the top.
    column->addStretch(1);
    panel->setFixedWidth(38);
    return panel;
}

void layOutWithButton(QWidget* page, QWidget* grid, QToolButton* button) {
    // The layout installs itself on the page, and a widget takes one layout only, so call this
    // once for a page that has none yet.
    auto* row = new QHBoxLayout(page);
    row->addWidget(grid, 1);
    row->addWidget(buttonPanel(page, button));
}

void setFigureFormat(db::Query& view, std::initializer_list<const char*> fields, FigureFormat format) {
    QString pattern;
    switch (format) {
    case FigureFormat::Amount:
        pattern = QStringLiteral("##,###,##0.00");
        break;
    case FigureFormat::Percent:
        pattern = QStringLiteral("##,###,##0.00 %");
        break;
    case FigureFormat::Quantity:
        pattern = QStringLiteral("##,###,##0.0");
        break;
    }
    for (const char* name : fields)
        view.fieldByName(QString::fromLatin1(name)).setDisplayFormat(pattern);
}

} // namespace korva::costing::resultwidgets
