#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace korva::db {
class Query;
}

namespace korva::search {

//! The control grid of the filter builder: one row of controls per criterion of the criteria
//! dataset, eight rows visible. Each row holds the connector list, the column list, the operator
//! list and the two value boxes; a change is written to its criterion at once. The row of the
//! control that has the focus is the dataset's current row. The connector and operator lists show
//! their values in the active language; a criterion always holds the value itself ("E", "IGUAL").
class CriteriaGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int VisibleRows = 8;
    static constexpr int RowHeight = 26;

    struct Row {
        QWidget* panel;
        QComboBox* conector;
        QComboBox* campo;
        QComboBox* operador;
        QLineEdit* valor1;
        QLineEdit* valor2;
    };

    explicit CriteriaGrid(QWidget* parent = nullptr);

    void setDataSet(db::Query* criteria);
    void setFieldNames(const QStringList& names);
    //! How the connector and operator values read in the active language; by default as they are.
    //! Takes effect when the rows are next built.
    void setShownValue(std::function<QString(const QString& value)> shown) { m_shown = std::move(shown); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const Row& row(int index) const { return m_rows.at(static_cast<std::size_t>(index)); }

    //! Rebuilds the rows from the dataset.
    void refresh();

private:
    void write(int row, const QString& field, const QString& value);
    void operatorChosen(int row);
    void applyValueRules(const Row& row);
    bool eventFilter(QObject* watched, QEvent* event) override;

    //! A list of values, each shown as m_shown reads it.
    QComboBox* valueList(QWidget* parent, const QString& name, const QStringList& values, int width) const;

    QPointer<db::Query> m_criteria;
    std::function<QString(const QString&)> m_shown;
    QStringList m_fieldNames;
    QVBoxLayout* m_rowsLayout;
    std::vector<Row> m_rows;
    bool m_refreshing = false;
};

} // namespace korva::search
