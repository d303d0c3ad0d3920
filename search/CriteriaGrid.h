#pragma once

#include <QHash>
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

    //! Where the columns start, counted from the grid's left edge: the connector list at 0, then
    //! the column list, the operator list and the value boxes. Each list is as wide as its longest
    //! item needs (within a cap), so that no operator or caption is cut off in any language.
    struct ColumnWidths {
        int campoLeft = 0;
        int operadorLeft = 0;
        int valorLeft = 0;
    };

    void setDataSet(db::Query* criteria);
    //! The list query's fields; the column list shows each under its caption when it has one
    //! (field name, upper-cased, to caption), and a criterion always holds the field's name.
    void setFieldNames(const QStringList& names, const QHash<QString, QString>& captions = {});
    //! How the connector and operator values read in the active language; by default as they are.
    //! Takes effect when the rows are next built.
    void setShownValue(std::function<QString(const QString& value)> shown);
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const Row& row(int index) const { return m_rows.at(static_cast<std::size_t>(index)); }

    //! Rebuilds the rows from the dataset.
    void refresh();
    ColumnWidths columnWidths() const;

private:
    void write(int row, const QString& field, const QString& value);
    void operatorChosen(int row);
    void applyValueRules(const Row& row);
    bool eventFilter(QObject* watched, QEvent* event) override;

    //! A list of values, each shown as m_shown reads it.
    QComboBox* valueList(QWidget* parent, const QString& name, const QStringList& values) const;
    //! The column list: the fields under their captions.
    QComboBox* fieldList(QWidget* parent) const;
    //! The width a list needs to show its longest item whole: at least the design width, at most
    //! the cap.
    static int widthFor(QComboBox* box, int designWidth, int cap);
    //! The widths of the three lists, from what they hold now.
    void measure();

    QPointer<db::Query> m_criteria;
    std::function<QString(const QString&)> m_shown;
    QStringList m_fieldNames;
    QHash<QString, QString> m_fieldCaptions;
    int m_conectorWidth = 48;
    int m_campoWidth = 160;
    int m_operadorWidth = 110;
    QVBoxLayout* m_rowsLayout;
    std::vector<Row> m_rows;
    bool m_refreshing = false;
};

} // namespace korva::search
