#pragma once

#include "ResultViewParts.h"

#include <initializer_list>

//! The parts the result views are built of, each named with its design name: the views' queries
//! and data sources, their grids, the branch selectors, the drill-down buttons with their panels,
//! and the closing page's sub-pages; and the display formats of the views' figures.
namespace korva::costing::resultwidgets {

//! A query over a statement, owned by owner.
db::Query* query(QObject* owner, const char* name, const db::Statement& statement);
//! A data source naming a query, owned by owner.
db::DataSource* source(QObject* owner, const char* name, db::Query* dataSet);
//! A view's table grid over a source: the columns, fitted to the grid's width, and the footer sums.
grid::TableView* resultGrid(QWidget* parent, const char* name, const ResultViewColumns& columns,
                            db::DataSource* rows);
//! A branch selector over the branch list: key CODIGO_EMPRESA_FILIAL, shown RAZAO_SOCIAL.
grid::LookupComboBox* branchSelector(QWidget* parent, const char* name, db::DataSource* branches);
//! A flat 32 x 32 speed button that opens a drill-down; disabled until its view has rows.
QToolButton* drillDownButton(QWidget* parent, const char* name, const char* hint);
//! The panel on a grid's right that holds its drill-down button.
QWidget* buttonPanel(QWidget* page, QToolButton* button);
//! The page of a page control that holds a widget, nullptr when none does.
QWidget* pageHolding(const QTabWidget* pages, QWidget* widget);
//! A view's sub-page, added to the closing page's page control.
QWidget* closingSubPage(QTabWidget* pages, const char* name, const char* caption);
//! A grid filling a sub-page, with the panel of its drill-down button on its right.
void layOutWithButton(QWidget* page, QWidget* grid, QToolButton* button);

//! How a view shows a figure: amounts with cents, percentages, quantities with one decimal.
enum class FigureFormat { Amount, Percent, Quantity };
//! Gives the fields of an open view the display format of their figures.
void setFigureFormat(db::Query& view, std::initializer_list<const char*> fields, FigureFormat format);

} // namespace korva::costing::resultwidgets
