/*
 * Lets the user pick one row, or mark several, from a caller's statement and returns one column of
 * the choice as a list of texts. Open takes its settings from parametrosPesquisa, opens the
 * wrapped statement once to learn the columns, lays out the grid and runs the dialog. showEvent
 * then queues a first search, and each search in B_LocalizarClick rebuilds the statement from
 * m_sql. Marks are values of the field SEL in the query's cache, written by toggleMark, markAll
 * and the double click and read by chosen. The parameters last for one Open and must be filled in
 * again before the next.
 */
#include "C_PesquisaGlobal5Report.h"

#include "MenuKeys.h"
#include "ReportCellColours.h"
#include "ReportColumns.h"
#include "SearchTexts.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/grid/DataSetTableModel.h"
#include "platform/grid/TableView.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WaitCursor.h"
#include "statements/LookupStatement.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

namespace korva {

QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;

namespace {

using ui::named;

QToolButton* selectionButton(QWidget* parent, const QString& name, const QString& tip) {
    auto* button = named(new QToolButton(parent), name);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

//! Draws each cell in the colours of the dialog: the selected row white on dark blue, inactive
//! rows in red while the state filter shows.
class CellColours : public QStyledItemDelegate {
public:
    // The view is the parent and so owns the delegate; the dialog and view pointers are borrowed.
    CellColours(TF_PesquisaGlobal5Report* dialog, grid::TableView* view)
        : QStyledItemDelegate(view)
        , m_dialog(dialog)
        , m_view(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Compares rows rather than cells, so the whole current row is drawn as selected and not
        // just the cell with the focus.
        const bool selected = m_view->currentIndex().row() == index.row();
        QString flag;
        // The state flag is taken from the grid's last column in the same row, whichever cell is
        // being painted. While the state filter is hidden the flag stays empty.
        const int activeColumn = search::ReportColumns::GridColumns - 1;
        if (m_dialog->stateFilterShown())
            flag = index.model()->index(index.row(), activeColumn).data(Qt::DisplayRole).toString();
        const auto colours = search::ReportCellColours::of(selected, m_dialog->stateFilterShown(), flag);
        QStyleOptionViewItem o = option;
        // Without this the style would paint its own highlight over the colours chosen here.
        o.state &= ~QStyle::State_Selected;
        o.palette.setColor(QPalette::Text, colours.text);
        // An invalid background means the cell keeps the normal one, so nothing is filled.
        if (colours.background.isValid()) {
            painter->fillRect(option.rect, colours.background);
            o.backgroundBrush = colours.background;
        }
        QStyledItemDelegate::paint(painter, o, index);
    }

private:
    TF_PesquisaGlobal5Report* m_dialog;
    grid::TableView* m_view;
};

} // namespace

// The controls come later from buildControls; what is set up here does not need them: the query's
// caching, the empty parameters and the message B_LocalizarClick shows when the state filter
// yields no condition.
TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent, ui::Contents contents)
    : LookupDialog(parent, {QStringLiteral("Localizar1"), QStringLiteral("&Localizar")},
                   {QStringLiteral("Localizar2"), QStringLiteral("Localizar")})
    , FieldSearchControls(m_contents)
    , B_Localizar(m_contents)
    , pnlAtivo(m_contents)
    , chkAtivos(m_contents)
    , chkInativos(m_contents)
    , pnlMultiplasSelecao(m_contents)
    , btnSelecionarTodos(m_contents)
    , btnDesmarcarTodos(m_contents)
    , btnInverterSelecao(m_contents)
    , UpdateSQL1(named(new db::UpdateSql(this), QStringLiteral("UpdateSQL1")))
    , cxGrid1DBTableView1(m_contents)
    , Localizar1(m_contents)
    , Localizar2(m_contents) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    resize(640, 440);
    // Marks stay in the cache: the update object holds no statements and is never applied.
    Query->setCachedUpdates(true);
    Query->setUpdateObject(UpdateSQL1);
    resetParameters();
    siLang_Pesquisa.addString(QStringLiteral("IDS_0"),
                              {"Informe uma das situações, \"Ativo\" ou \"Inativo\" !",
                               "¡Informe una de las situaciones, \"Activo\" o \"Inactivo\"!",
                               "Choose one of the states, \"Active\" or \"Inactive\"!"});
    setBuilder([this] { buildControls(); }, contents);
}

// Creates the controls, lays them out and connects them. It runs before the statement is known, so
// the columns and the visibility of the two optional panels are left to Open.
void TF_PesquisaGlobal5Report::buildControls() {
    QFrame* const panel = Panel1;
    QLineEdit* const word = Word_Search;
    FieldSearchControls::build(panel, panelRow(), word, search::LookupStatement::operators5(),
                               siLang_Pesquisa);
    QToolButton* const find = B_Localizar.set(m_strip->addSpeedButton(
        QStringLiteral("B_Localizar"), QStringLiteral("&Localizar"), QStringLiteral("Localiza um registro")));
    QFrame* const state = pnlAtivo.set(named(new QFrame(this), QStringLiteral("pnlAtivo")));
    QCheckBox* const active =
        chkAtivos.set(named(new QCheckBox(QStringLiteral("Ativos"), state), QStringLiteral("chkAtivos")));
    QCheckBox* const inactive = chkInativos.set(
        named(new QCheckBox(QStringLiteral("Inativos"), state), QStringLiteral("chkInativos")));
    QFrame* const selection =
        pnlMultiplasSelecao.set(named(new QFrame(this), QStringLiteral("pnlMultiplasSelecao")));
    QToolButton* const selectAll = btnSelecionarTodos.set(
        selectionButton(selection, QStringLiteral("btnSelecionarTodos"), QStringLiteral("Selecionar Todos")));
    QToolButton* const clearAll = btnDesmarcarTodos.set(
        selectionButton(selection, QStringLiteral("btnDesmarcarTodos"), QStringLiteral("Desmarcar Todos")));
    QToolButton* const invert = btnInverterSelecao.set(
        selectionButton(selection, QStringLiteral("btnInverterSelecao"), QStringLiteral("Inverter Seleção")));
    grid::TableView* const view =
        cxGrid1DBTableView1.set(named(new grid::TableView(this), QStringLiteral("cxGrid1DBTableView1")));
    QAction* const searchEntry = Localizar1.set(m_searchEntry);
    QAction* const wordEntry = Localizar2.set(m_wordEntry);
    // Starts disabled because there is no word yet; the textChanged connection below enables it
    // whenever the field is not empty. The menu entries call the same search and are not tied to
    // this.
    find->setEnabled(false);
    active->setChecked(true);
    selectAll->setText(QStringLiteral("☑"));
    clearAll->setText(QStringLiteral("☐"));
    invert->setText(QStringLiteral("⇄"));

    // The grid gets its fixed number of blank columns now, and Open replaces them once the field
    // names are known.
    std::vector<grid::GridColumn> columns;
    for (int i = 0; i < search::ReportColumns::GridColumns; ++i)
        columns.emplace_back(QString(), QString());
    view->setColumns(columns);
    view->setDataSource(DataSource1);
    view->setItemDelegate(new CellColours(this, view));

    auto* stateRow = new QHBoxLayout(state);
    stateRow->setContentsMargins(6, 0, 6, 0);
    stateRow->addWidget(active);
    stateRow->addWidget(inactive);
    stateRow->addStretch(1);
    auto* bar = new QHBoxLayout(selection);
    bar->setContentsMargins(6, 2, 6, 2);
    bar->addWidget(selectAll);
    bar->addWidget(clearAll);
    bar->addWidget(invert);
    bar->addStretch(1);
    layOut({panel, state, view, selection}, view);

    // These keys are attached to the dialog itself, while the word entry belongs to the search
    // field alone.
    for (QAction* a : {searchEntry, OK1.get(), Cancela1.get()})
        m_keys->attach(this, a);
    m_keys->attach(word, wordEntry);
    for (QWidget* w : {static_cast<QWidget*>(ComboBox1.get()), static_cast<QWidget*>(ComboBox2.get()),
                       static_cast<QWidget*>(rbMaiusculas.get()), static_cast<QWidget*>(rbMinusculas.get()),
                       static_cast<QWidget*>(rbIdentico.get()), static_cast<QWidget*>(active),
                       static_cast<QWidget*>(inactive), static_cast<QWidget*>(view)})
        m_keys->watch(w);

    using ui::connectGuarded;
    connectGuarded(B_OK.get(), &QToolButton::clicked, this, [this] { accept(); });
    connectGuarded(B_Cancela.get(), &QToolButton::clicked, this, [this] { reject(); });
    connectGuarded(find, &QToolButton::clicked, this, [this, find] { B_LocalizarClick(find); });
    connectGuarded(searchEntry, &QAction::triggered, this,
                   [this, searchEntry] { B_LocalizarClick(searchEntry); });
    connectGuarded(OK1.get(), &QAction::triggered, this, [this] { accept(); });
    connectGuarded(Cancela1.get(), &QAction::triggered, this, [this] { reject(); });
    connectGuarded(wordEntry, &QAction::triggered, this, [this, wordEntry, view] {
        B_LocalizarClick(wordEntry);
        view->setFocus();
    });
    // Uses clicked and not toggled, because clicked comes from the user alone: showEvent can reset
    // both boxes with setChecked without starting a search.
    connectGuarded(active, &QCheckBox::clicked, this, [this, active] { B_LocalizarClick(active); });
    connectGuarded(inactive, &QCheckBox::clicked, this, [this, inactive] { B_LocalizarClick(inactive); });
    connectGuarded(word, &QLineEdit::textChanged, this,
                   [find](const QString& text) { find->setEnabled(!text.isEmpty()); });
    connectGuarded(selectAll, &QToolButton::clicked, this, [this, selectAll] { SelecionarTodos(selectAll); });
    connectGuarded(clearAll, &QToolButton::clicked, this, [this, clearAll] { DesmarcarTodos(clearAll); });
    connectGuarded(invert, &QToolButton::clicked, this, [this, invert] { InverterSelecao(invert); });
    connectGuarded(view, &grid::TableView::gridDoubleClicked, this,
                   [this, view] { cxGrid1DBTableView1DblClick(view); });
    // With multiple selection, column 0 holds the marks, and a click there toggles the row. Clicks
    // elsewhere just move the current row.
    connectGuarded(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (m_multiple && index.column() == 0)
            toggleMark(index.row());
    });
    search::addSearchDialogTranslations(siLang_Pesquisa);
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

QString TF_PesquisaGlobal5Report::Predicado(const QString& operador, const QString& valor) {
    return search::LookupStatement::Predicado(operador, valor);
}

// Assigns a freshly made value, so no setting of an earlier call can carry over.
void TF_PesquisaGlobal5Report::resetParameters() {
    parametrosPesquisa = TParametrosPesquisa();
}

// Sets the statement without any search condition; B_LocalizarClick starts from the same wrapping
// of m_sql.
void TF_PesquisaGlobal5Report::rebuildStatement() {
    Query->setSql(search::LookupStatement::reportWrapped(m_sql));
}

// Gives no value when the user cancels or anything throws, and an empty list when the dialog was
// accepted with nothing chosen. The caller has to tell these two apart.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> result;
    try {
        m_multiple = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(m_multiple);
        m_activeField =
            search::LookupStatement::activeField(parametrosPesquisa.nomeCampoAtivo, parametrosPesquisa.Sql);
        // This panel's visibility also decides later whether a search adds the state condition.
        pnlAtivo->setVisible(!m_activeField.isEmpty());
        // Kept separately because every later search wraps this text again.
        m_sql = parametrosPesquisa.Sql;
        Query->close();
        rebuildStatement();
        readScreenfulOnOpen(cxGrid1DBTableView1);
        // Opened before the dialog is shown, since the grid's columns and the field list are
        // derived from the result's field names.
        Query->open();
        B_Localizar->setVisible(true);
        Panel1->setVisible(true);
        Localizar1->setEnabled(true);

        QStringList names;
        for (int i = 0; i < Query->fieldCount(); ++i)
            names << Query->field(i).name();
        const search::ReportColumns layout(names, m_activeField, m_multiple);
        // This throw ends in the catch below, so the caller sees it as a result without a value.
        if (!layout.ok())
            throw db::DataSetError(QStringLiteral("Pesquisa: the result has more columns than the grid"));
        std::vector<grid::GridColumn> columns;
        for (int i = 0; i < search::ReportColumns::GridColumns; ++i) {
            grid::GridColumn column(m_multiple && i == 0 ? QString() : layout.columnField(i),
                                    layout.columnField(i));
            column.setVisible(!layout.isColumnHidden(i));
            columns.push_back(column);
        }
        cxGrid1DBTableView1->setColumns(columns);
        for (int i = 0; i < search::ReportColumns::GridColumns; ++i)
            cxGrid1DBTableView1->setColumnVisible(i, !layout.isColumnHidden(i));
        cxGrid1DBTableView1->setColumnSizing(layout.autoWidth() ? grid::ColumnSizing::FitToWidth
                                                                : grid::ColumnSizing::Fixed);
        if (!layout.autoWidth())
            cxGrid1DBTableView1->resizeColumnsToContents();
        ComboBox1->clear();
        ComboBox1->addItems(layout.fieldList());
        // The default counts from 1 and the box from 0: 2 selects entry 1. A setting that is not a
        // number converts to 0 and so gives -1, which leaves nothing selected. The operator on the
        // next line works the same way.
        ComboBox1->setCurrentIndex(parametrosPesquisa.DefaultField.toInt() - 1);
        ComboBox2->setCurrentIndex(parametrosPesquisa.DefaultOperator.toInt() - 1);
        setProperty("tag", 1);

        const int resultField = parametrosPesquisa.ResultField.toInt();
        if (exec() == QDialog::Accepted) {
            // ResultField counts from 1. In multiple selection it is used as it stands, which
            // steps over the mark at index 0: 2 reads field 2 there, but field 1 in single
            // selection. It must be set before chosen, which reads it.
            m_resultColumn = m_multiple ? resultField : resultField - 1;
            result = chosen();
        }
    } catch (...) {
        // A failure of Open itself is not reported: the caller gets nothing (or the list).
    }
    // Reached after success, cancel and failure alike, because the catch swallows everything. The
    // query may close now as chosen has already copied its texts.
    resetParameters();
    Query->close();
    return result;
}

// Collects the result column of the marked rows, or of the current row in single selection. The
// list is empty if no row qualifies.
std::optional<QStringList> TF_PesquisaGlobal5Report::chosen() {
    QStringList list;
    const auto text = [this] { return Query->field(m_resultColumn).asString(); };
    if (m_multiple) {
        // Stepping once past the first row shows whether there is a second without reading the
        // whole result. An empty result also ends at once, which is why the fetched count must be
        // exactly 1.
        Query->first();
        Query->next();
        const bool single = Query->eof() && Query->fetchedCount() == 1;
        Query->first();
        // A lone row is returned even if it was never marked, so a search that finds one row needs
        // no mark.
        if (single) {
            list << text();
        } else {
            const int sel = Query->fieldIndex(QStringLiteral("SEL"));
            // Walks to the end of the query and not just over the rows already read; the marks
            // live in the cached rows.
            for (Query->first(); !Query->eof(); Query->next()) {
                if (Query->field(sel).asInteger() == 1)
                    list << text();
            }
        }
    } else if (Query->recNo() >= 0) {
        list << text();
    }
    return list;
}

// QDialog sends accept, reject and closing the window through here, so this one place covers every
// way of ending the dialog. After acceptance the parameters remain until Open resets them.
void TF_PesquisaGlobal5Report::done(int result) {
    QDialog::done(result);
    // Closing without confirmation resets the parameters at once.
    if (result != QDialog::Accepted)
        resetParameters();
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring the window from the window system must not restart the search and lose the marks.
    if (event->spontaneous())
        return;
    Word_Search->setFocus();
    // The word of the last use stays and is selected, so typing replaces it at once. It also takes
    // part in the first search.
    Word_Search->selectAll();
    // Every opening starts with active records alone. As setChecked does not emit clicked, these
    // two lines start no search.
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    // The first search runs once the dialog's own event loop runs, so that a single row can
    // confirm the dialog at once.
    QTimer::singleShot(0, this, [this] { ui::guarded(this, [this] { B_LocalizarClick(this); }); });
}

void TF_PesquisaGlobal5Report::B_LocalizarClick(QObject*) {
    // Starts as an empty text and not as no value, so that a hidden state panel is not mistaken
    // for a refused combination of boxes.
    std::optional<QString> stateLine = QString();
    // isVisibleTo asks whether the panel would show along with the dialog, so the answer does not
    // depend on the dialog being on screen already.
    if (pnlAtivo->isVisibleTo(this)) {
        stateLine = search::LookupStatement::stateLine(m_activeField, chkAtivos->isChecked(),
                                                       chkInativos->isChecked());
        // No value means that the two boxes give no usable condition. Returning before the query
        // is closed leaves the rows and marks on screen as they were.
        if (!stateLine) {
            ui::MessageService::instance().information(siLang_Pesquisa.string(QStringLiteral("IDS_0")));
            return;
        }
    }
    {
        // The inner block ends the wait cursor before confirmSingleRow runs, as that may close the
        // dialog.
        const ui::WaitCursor wait(Qt::BusyCursor);
        // Built from m_sql every time, never from the query's present text, so the conditions of
        // earlier searches do not pile up.
        QStringList lines =
            search::LookupStatement::withSearch(search::LookupStatement::reportWrapped(m_sql), whereLine());
        if (pnlAtivo->isVisibleTo(this))
            lines << *stateLine;
        // Reopening reads the rows afresh, so marks set before a search are not carried into its
        // result.
        Query->close();
        Query->setSql(lines);
        readScreenfulOnOpen(cxGrid1DBTableView1);
        Query->open();
    }
    confirmSingleRow();
}

// Makes the row current first, because edit and the field access work on the current row.
void TF_PesquisaGlobal5Report::toggleMark(int row) {
    Query->moveTo(row);
    Query->edit();
    db::Field& sel = Query->fieldByName(QStringLiteral("SEL"));
    // A mark of 1 becomes 0 and anything else becomes 1.
    sel.setValue(sel.asInteger() == 1 ? 0 : 1);
    Query->post();
}

// The mode is the value to write, 0 to clear or 1 to mark, except that 2 inverts each row's own
// mark.
void TF_PesquisaGlobal5Report::markAll(int mode) {
    if (!Query->isActive())
        Query->open();
    // Without rows there is no record to edit.
    if (Query->fetchedCount() == 0)
        return;
    const int remembered = Query->recNo();
    // Reads the remaining rows first; otherwise those beyond the part read at opening would keep
    // their old marks.
    Query->fetchAll();
    // One reference serves the whole loop, as it gives the value of the row moveTo has made
    // current.
    db::Field& sel = Query->fieldByName(QStringLiteral("SEL"));
    for (int row = 0; row < Query->fetchedCount(); ++row) {
        Query->moveTo(row);
        Query->edit();
        // In mode 2 a 0 becomes 1 and any other value becomes 0; modes 0 and 1 are written as they
        // are.
        sel.setValue(mode == 2 ? (sel.asInteger() == 0 ? 1 : 0) : mode);
        Query->post();
    }
    // Returns to the row the user was on. A negative position, meaning no current row, becomes the
    // first row.
    Query->moveTo(std::max(remembered, 0));
}

void TF_PesquisaGlobal5Report::SelecionarTodos(QObject*) {
    markAll(1);
}

void TF_PesquisaGlobal5Report::DesmarcarTodos(QObject*) {
    markAll(0);
}

void TF_PesquisaGlobal5Report::InverterSelecao(QObject*) {
    markAll(2);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(QObject*) {
    // A double click on an empty grid must neither edit a missing row nor confirm the dialog.
    if (!Query->isActive() || Query->fetchedCount() == 0)
        return;
    // Marks the row so that chosen includes it together with those marked before. The value is set
    // and not toggled, so the row ends up marked whatever the preceding clicks did. In single
    // selection the current row is enough.
    if (m_multiple) {
        Query->edit();
        Query->fieldByName(QStringLiteral("SEL")).setValue(1);
        Query->post();
    }
    accept();
}

} // namespace korva
