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

namespace korva::search {

namespace {

QComboBox* pickList(QWidget* parent, const QString& name, const QStringList& items, int width) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const QString& item : items)
        box->addItem(item, item);
    box->setFixedWidth(width);
    return box;
}

//! Shows the item that stands for the value.
void showText(QComboBox* box, const QString& value) {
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
    scroll->setFixedHeight(VisibleRows * RowHeight + 2 * scroll->frameWidth());
    auto* content = new QWidget(scroll);
    m_rowsLayout = new QVBoxLayout(content);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_rowsLayout->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

QComboBox* CriteriaGrid::valueList(QWidget* parent, const QString& name, const QStringList& values,
                                   int width) const {
    QComboBox* const box = pickList(parent, name, values, width);
    if (m_shown) {
        for (int i = 0; i < box->count(); ++i)
            box->setItemText(i, m_shown(values.at(i)));
    }
    return box;
}

void CriteriaGrid::setDataSet(db::Query* criteria) {
    m_criteria = criteria;
    for (const auto signal : {&db::Query::rowInserted, &db::Query::rowRemoved})
        ui::connectGuarded(criteria, signal, this, [this] { refresh(); });
    for (const auto signal : {&db::Query::opened, &db::Query::closed, &db::Query::rowsReset})
        ui::connectGuarded(criteria, signal, this, [this] { refresh(); });
    refresh();
}

void CriteriaGrid::setFieldNames(const QStringList& names) {
    m_fieldNames = names;
    refresh();
}

void CriteriaGrid::refresh() {
    m_refreshing = true;
    for (const Row& row : m_rows)
        delete row.panel;
    m_rows.clear();
    db::Query* const q = m_criteria;
    const int count = q && q->isActive() ? q->fetchedCount() : 0;
    for (int i = 0; i < count; ++i) {
        auto* panel = new QWidget(m_rowsLayout->parentWidget());
        panel->setFixedHeight(RowHeight);
        auto* line = new QHBoxLayout(panel);
        line->setContentsMargins(2, 1, 2, 1);
        Row row{
            panel,
            valueList(panel, QStringLiteral("cmbConector"), {QStringLiteral("E"), QStringLiteral("OU")}, 48),
            pickList(panel, QStringLiteral("cmbCampo"), m_fieldNames, 160),
            valueList(panel, QStringLiteral("cmbOperador"), FilterComposer::operatorNames(), 110),
            new QLineEdit(panel),
            new QLineEdit(panel)};
        row.valor1->setObjectName(QStringLiteral("edtValor1"));
        row.valor2->setObjectName(QStringLiteral("edtValor2"));
        row.valor1->setMaxLength(40);
        row.valor2->setMaxLength(40);
        for (QWidget* w : {static_cast<QWidget*>(row.conector), static_cast<QWidget*>(row.campo),
                           static_cast<QWidget*>(row.operador), static_cast<QWidget*>(row.valor1),
                           static_cast<QWidget*>(row.valor2)}) {
            line->addWidget(w);
            w->setProperty("criteriaRow", i);
            w->installEventFilter(this);
        }
        showText(row.conector, q->valueAt(i, q->fieldIndex(QStringLiteral("CONECTOR"))).toString().trimmed());
        showText(row.campo, q->valueAt(i, q->fieldIndex(QStringLiteral("CAMPO"))).toString().trimmed());
        showText(row.operador, q->valueAt(i, q->fieldIndex(QStringLiteral("OPERADOR"))).toString().trimmed());
        row.valor1->setText(q->valueAt(i, q->fieldIndex(QStringLiteral("VALOR1"))).toString().trimmed());
        row.valor2->setText(q->valueAt(i, q->fieldIndex(QStringLiteral("VALOR2"))).toString().trimmed());
        applyValueRules(row);
        m_rowsLayout->insertWidget(i, panel);
        m_rows.push_back(row);

        ui::connectGuarded(
            row.conector, &QComboBox::currentIndexChanged, this,
            [this, i, box = row.conector] { write(i, QStringLiteral("CONECTOR"), valueOf(box)); });
        ui::connectGuarded(row.campo, &QComboBox::currentIndexChanged, this,
                           [this, i, box = row.campo] { write(i, QStringLiteral("CAMPO"), valueOf(box)); });
        ui::connectGuarded(row.operador, &QComboBox::currentIndexChanged, this,
                           [this, i, box = row.operador] {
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
            if (row < criteria->fetchedCount() && criteria->recNo() != row)
                criteria->moveTo(row);
        });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace korva::search
