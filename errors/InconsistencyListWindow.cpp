/*
 * Builds a read-only chain from query to data source to grid and fills it once, at construction.
 * The constructor wires and configures everything before it opens the query, and the destructor
 * takes the chain down from the grid's end. Callers can inspect the open query through the public
 * member before they decide to show the window.
 */
#include "InconsistencyListWindow.h"

#include "ErrorStatements.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "platform/ui/Guard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace korva::errors {

// Each object gets the window as its parent, which owns and deletes it.
InconsistencyListWindow::InconsistencyListWindow(QWidget* parent)
    : QDialog(parent)
    , Q_Inconsistencia(new db::Query(this))
    , DS_Inconsistencia(new db::DataSource(this))
    , cxGrid1(new grid::TableView(this))
    , B_Fechar(new QPushButton(QStringLiteral("&Fechar"), this)) {
    setObjectName(QStringLiteral("InconsistencyListWindow"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    resize(885, 560);

    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setStatement(Inconsistencies);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataSet(Q_Inconsistencia);

    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // Each column takes a caption, the query field it shows and a width; the field names must
    // match those that the Inconsistencies statement returns.
    cxGrid1->setColumns({
        grid::GridColumn(QStringLiteral("Empresa"), QStringLiteral("CODIGO_EMPRESA"), 76),
        grid::GridColumn(QStringLiteral("Data"), QStringLiteral("DATA"), 74),
        grid::GridColumn(QStringLiteral("Chave"), QStringLiteral("CHAVE"), 69),
        grid::GridColumn(QStringLiteral("Espécie"), QStringLiteral("ESPECIE"), 126),
        grid::GridColumn(QStringLiteral("Documento"), QStringLiteral("DOCUMENTO"), 146),
        grid::GridColumn(QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 380),
    });
    // The count belongs to the first column, index 0, and appears in the footer that the next call
    // turns on.
    cxGrid1->setColumnSummary(0, grid::SummaryKind::Count, QStringLiteral("Total:,0"));
    cxGrid1->setFooterVisible(true);
    cxGrid1->setDataSource(DS_Inconsistencia);

    B_Fechar->setObjectName(QStringLiteral("B_Fechar"));
    // Push buttons in a QDialog are auto-default; without this, Enter could close the list.
    B_Fechar->setAutoDefault(false);
    ui::connectGuarded(B_Fechar, &QPushButton::clicked, this, [this] { reject(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_Fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid1);
    layout->addLayout(buttons);

    // Opened last, when the grid is already connected. An exception here leaves the constructor,
    // so the caller gets no window.
    Q_Inconsistencia->open();
}

// Deleting the grid also removes it from the window's children, so the base class does not delete
// it a second time.
InconsistencyListWindow::~InconsistencyListWindow() {
    // The grid goes before the query it shows, so that it never follows a query being destroyed.
    delete cxGrid1;
}

} // namespace korva::errors
