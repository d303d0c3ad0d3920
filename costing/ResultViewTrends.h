#pragma once

#include "statements/ComparisonStatements.h"

#include <QObject>
#include <functional>

class QAction;
class QWidget;

namespace korva::db {
class Query;
}

namespace korva::ui {
class LanguageTable;
}

namespace korva::costing {

class ApuracaoResultViews;
class GridMenuItems;

//! "Tendência" in the context menu of each result view: the trend of the row's cost object, group
//! or production line for the branch the view shows, over the company's calculated periods up to
//! the editor's period.
class ResultViewTrends : public QObject {
    Q_OBJECT
public:
    using PeriodRecord = std::function<db::Query&()>;

    ResultViewTrends(QWidget* editor, ApuracaoResultViews& views, PeriodRecord period);

    QAction* const TendenciaApuracao1;
    QAction* const TendenciaRateio1;
    QAction* const TendenciaCustoDepartamental1;
    QAction* const TendenciaLinhaProducao1;

    //! The items' texts in the three languages, added to the editor's translation table.
    void addTranslations(ui::LanguageTable& table) const;

    //! Opens the trend of the current row of a view's query, when it has one.
    void openTrend(ComparisonKind kind, db::Query& view, const QString& keyField,
                   const QString& captionField);

private:
    QWidget* const m_editor;
    ApuracaoResultViews& m_views;
    const PeriodRecord m_period;
};

} // namespace korva::costing
