/*
 * Shows a criteria dataset as rows of lists and text boxes and writes edits back to it field by
 * field. refresh drops the rows and builds new ones from the fetched records, and it runs again
 * when the dataset opens, closes, is reset, or gains or loses a row. From then on a change goes
 * through write, which moves the dataset to that row, sets one field and posts. List items carry
 * the stored value as item data, so the visible text can be a translation or a caption without
 * reaching the dataset. m_refreshing keeps write and operatorChosen idle during a rebuild.
 */
#include "CriteriaGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "statements/FilterComposer.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace korva::search {

namespace {

// Stores each item as both text and data, so callers may replace the text later while showText and
// valueOf go on working with the data.
QComboBox* pickList(QWidget* parent, const QString& name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const QString& item : items)
        box->addItem(item, item);
    return box;
}

// A row's margin and the room between its controls.
constexpr int RowMargin = 2;
constexpr int Spacing = 4;
// The design widths of the three lists, and the most each may grow to fit its items.
constexpr int ConectorWidth = 48;
constexpr int ConectorCap = 120;
constexpr int CampoWidth = 160;
constexpr int CampoCap = 320;
constexpr int OperadorWidth = 110;
constexpr int OperadorCap = 240;

//! Shows the item that stands for the value.
void showText(QComboBox* box, const QString& value) {
    // findData returns -1 for a value that is not in the list, which leaves the box with no
    // selection; valueOf then gives an empty string.
    box->setCurrentIndex(box->findData(value));
}

//! The value the box's current item stands for.
QString valueOf(const QComboBox* box) {
    return box->currentData().toString();
}

} // namespace

CriteriaGrid::CriteriaGrid(QWidget* parent)
    : QWidget(parent)
    , m_rowsLayout(nullptr) {
    setObjectName(QStringLiteral("DBCtrlGrid1"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    // The height is fixed at eight rows of 26 pixels plus the frame above and below: with a frame
    // of 1, 8 * 26 + 2 = 210. Further rows are reached by scrolling.
    scroll->setFixedHeight(VisibleRows * RowHeight + 2 * scroll->frameWidth());
    auto* content = new QWidget(scroll);
    m_rowsLayout = new QVBoxLayout(content);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // The stretch stays last because refresh inserts panels in front of it; it takes up the spare
    // height, so a few rows sit at the top.
    m_rowsLayout->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

void CriteriaGrid::setShownValue(std::function<QString(const QString& value)> shown) {
    m_shown = std::move(shown);
    measure();
}

QComboBox* CriteriaGrid::valueList(QWidget* parent, const QString& name, const QStringList& values) const {
    QComboBox* const box = pickList(parent, name, values);
    if (m_shown) {
        // Only the visible text changes here. The index is shared with values, since pickList adds
        // the items in the same order.
        for (int i = 0; i < box->count(); ++i)
            box->setItemText(i, m_shown(values.at(i)));
    }
    return box;
}

QComboBox* CriteriaGrid::fieldList(QWidget* parent) const {
    QComboBox* const box = pickList(parent, QStringLiteral("cmbCampo"), m_fieldNames);
    for (int i = 0; i < box->count(); ++i) {
        // Captions are keyed by upper-case name, so the lookup ignores the case of the field name.
        // A field without a caption keeps its name as text.
        const QString caption = m_fieldCaptions.value(m_fieldNames.at(i).toUpper());
        if (!caption.isEmpty())
            box->setItemText(i, caption);
    }
    return box;
}

int CriteriaGrid::widthFor(QComboBox* box, int designWidth, int cap) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The size hint is kept between the two limits: for the connector list, a hint of 30 gives 48,
    // 90 stays 90 and 150 gives 120. The design width must not exceed the cap, or std::clamp has
    // no defined result.
    return std::clamp(box->sizeHint().width(), designWidth, cap);
}

// Builds throwaway lists with the same items as the real ones and takes their size hints, so
// widths are known even when there are no rows. The lists are children of the local probe and are
// destroyed with it; the probe takes the grid's font because the hints depend on it.
void CriteriaGrid::measure() {
    QWidget probe;
    probe.setFont(font());
    m_conectorWidth = widthFor(valueList(&probe, QString(), {QStringLiteral("E"), QStringLiteral("OU")}),
                               ConectorWidth, ConectorCap);
    m_campoWidth = widthFor(fieldList(&probe), CampoWidth, CampoCap);
    m_operadorWidth =
        widthFor(valueList(&probe, QString(), FilterComposer::operatorNames()), OperadorWidth, OperadorCap);
}

CriteriaGrid::ColumnWidths CriteriaGrid::columnWidths() const {
    const auto* scroll = findChild<QScrollArea*>();
    const int frame = scroll ? scroll->frameWidth() : 0;
    ColumnWidths widths;
    // Adds up the same margins and widths that refresh gives a row. With a frame of 1 and list
    // widths 48, 160 and 110, the columns start at 1 + 2 + 48 + 4 = 55, 55 + 160 + 4 = 219 and 219
    // + 110 + 4 = 333.
    widths.campoLeft = frame + RowMargin + m_conectorWidth + Spacing;
    widths.operadorLeft = widths.campoLeft + m_campoWidth + Spacing;
    widths.valorLeft = widths.operadorLeft + m_operadorWidth + Spacing;
    return widths;
}

void CriteriaGrid::setDataSet(db::Query* criteria) {
    m_criteria = criteria;
    // The signals in one braced list must share a pointer type, so a signal with different
    // parameters cannot simply be added to either loop.
    for (const auto signal : {&db::Query::rowInserted, &db::Query::rowRemoved})
        ui::connectGuarded(criteria, signal, this, [this] { refresh(); });
    for (const auto signal : {&db::Query::opened, &db::Query::closed, &db::Query::rowsReset})
        ui::connectGuarded(criteria, signal, this, [this] { refresh(); });
    refresh();
}

void CriteriaGrid::setFieldNames(const QStringList& names, const QHash<QString, QString>& captions) {
    m_fieldNames = names;
    m_fieldCaptions = captions;
    refresh();
}

void CriteriaGrid::refresh() {
    m_refreshing = true;
    // Measured before the rows are built, because each row fixes its list widths from these
    // results.
    measure();
    // Deleting a panel also deletes its child controls, their connections and its place in the
    // layout, so m_rows must be cleared before anything reads it again.
    for (const Row& row : m_rows)
        delete row.panel;
    m_rows.clear();
    db::Query* const q = m_criteria;
    // Without an open dataset the count is 0 and the grid ends up empty.
    const int count = q && q->isActive() ? q->fetchedCount() : 0;
    for (int i = 0; i < count; ++i) {
        auto* panel = new QWidget(m_rowsLayout->parentWidget());
        panel->setFixedHeight(RowHeight);
        auto* line = new QHBoxLayout(panel);
        line->setContentsMargins(RowMargin, 1, RowMargin, 1);
        line->setSpacing(Spacing);
        Row row{panel,
                valueList(panel, QStringLiteral("cmbConector"), {QStringLiteral("E"), QStringLiteral("OU")}),
                fieldList(panel),
                valueList(panel, QStringLiteral("cmbOperador"), FilterComposer::operatorNames()),
                new QLineEdit(panel),
                new QLineEdit(panel)};
        row.conector->setFixedWidth(m_conectorWidth);
        row.campo->setFixedWidth(m_campoWidth);
        row.operador->setFixedWidth(m_operadorWidth);
        row.valor1->setObjectName(QStringLiteral("edtValor1"));
        row.valor2->setObjectName(QStringLiteral("edtValor2"));
        row.valor1->setMaxLength(40);
        row.valor2->setMaxLength(40);
        for (QWidget* w : {static_cast<QWidget*>(row.conector), static_cast<QWidget*>(row.campo),
                           static_cast<QWidget*>(row.operador), static_cast<QWidget*>(row.valor1),
                           static_cast<QWidget*>(row.valor2)}) {
            line->addWidget(w);
            // The row number is kept on each control so that eventFilter can tell which criterion
            // a focused control belongs to.
            w->setProperty("criteriaRow", i);
            w->installEventFilter(this);
        }
        // The values are loaded before the signals are connected, so filling a row does not write
        // back to the dataset. A stored text longer than 40 characters is cut in the box only,
        // until the user edits it.
        showText(row.conector, q->valueAt(i, q->fieldIndex(QStringLiteral("CONECTOR"))).toString().trimmed());
        showText(row.campo, q->valueAt(i, q->fieldIndex(QStringLiteral("CAMPO"))).toString().trimmed());
        showText(row.operador, q->valueAt(i, q->fieldIndex(QStringLiteral("OPERADOR"))).toString().trimmed());
        row.valor1->setText(q->valueAt(i, q->fieldIndex(QStringLiteral("VALOR1"))).toString().trimmed());
        row.valor2->setText(q->valueAt(i, q->fieldIndex(QStringLiteral("VALOR2"))).toString().trimmed());
        applyValueRules(row);
        m_rowsLayout->insertWidget(i, panel);
        m_rows.push_back(row);

        // The handlers capture the row number, which stays right only because an inserted or
        // removed record rebuilds all rows. A new way of reordering records must lead to refresh
        // as well.
        ui::connectGuarded(
            row.conector, &QComboBox::currentIndexChanged, this,
            [this, i, box = row.conector] { write(i, QStringLiteral("CONECTOR"), valueOf(box)); });
        ui::connectGuarded(row.campo, &QComboBox::currentIndexChanged, this,
                           [this, i, box = row.campo] { write(i, QStringLiteral("CAMPO"), valueOf(box)); });
        ui::connectGuarded(row.operador, &QComboBox::currentIndexChanged, this,
                           [this, i, box = row.operador] {
                               // The operator is stored first; operatorChosen may then clear value
                               // boxes, and each clearing posts its own change.
                               write(i, QStringLiteral("OPERADOR"), valueOf(box));
                               operatorChosen(i);
                           });
        ui::connectGuarded(row.valor1, &QLineEdit::textChanged, this,
                           [this, i](const QString& t) { write(i, QStringLiteral("VALOR1"), t); });
        ui::connectGuarded(row.valor2, &QLineEdit::textChanged, this,
                           [this, i](const QString& t) { write(i, QStringLiteral("VALOR2"), t); });
    }
    m_refreshing = false;
}

void CriteriaGrid::write(int row, const QString& field, const QString& value) {
    db::Query* const criteria = m_criteria.data();
    if (m_refreshing || criteria == nullptr)
        return;
    db::Query& q = *criteria;
    // The edited row need not be the current one, so the dataset is moved before the field is set.
    // edit is called only from the browse state, leaving an edit or insert already under way as it
    // is.
    q.moveTo(row);
    if (q.state() == db::Query::State::Browse)
        q.edit();
    q.fieldByName(field).setValue(value);
    q.post();
}

void CriteriaGrid::operatorChosen(int index) {
    if (m_refreshing)
        return;
    const Row& row = m_rows.at(static_cast<std::size_t>(index));
    const QString op = valueOf(row.operador);
    // Clears values the new operator does not use, so no hidden leftovers stay in the criterion:
    // going from "ENTRE" to "IGUAL" empties the second box, and "NULO" empties both. clear emits
    // textChanged, which carries the empty text to the dataset through write.
    if (op == QLatin1String("NULO"))
        row.valor1->clear();
    if (op != QLatin1String("ENTRE"))
        row.valor2->clear();
    applyValueRules(row);
}

void CriteriaGrid::applyValueRules(const Row& row) {
    // The first value is closed under "NULO" only, the second open under "ENTRE" only.
    const QString op = valueOf(row.operador);
    const bool first = op != QLatin1String("NULO");
    const bool second = op == QLatin1String("ENTRE");
    // The boxes are made read-only rather than disabled, so they can still take the focus and make
    // their row current.
    row.valor1->setReadOnly(!first);
    row.valor1->setCursor(first ? Qt::IBeamCursor : Qt::ForbiddenCursor);
    row.valor2->setReadOnly(!second);
    row.valor2->setCursor(second ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

bool CriteriaGrid::eventFilter(QObject* watched, QEvent* event) {
    // The row whose control takes the focus becomes the current criterion (the navigator acts on it).
    db::Query* const criteria = m_criteria.data();
    if (event->type() == QEvent::FocusIn && criteria != nullptr && criteria->isActive()) {
        const int row = watched->property("criteriaRow").toInt();
        ui::guarded(this, [criteria, row] {
            // The row is checked against the fetched count before moving, and a move to the row
            // that is already current is skipped.
            if (row < criteria->fetchedCount() && criteria->recNo() != row)
                criteria->moveTo(row);
        });
    }
    // The event is passed on, so the control still handles its focus as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace korva::search
