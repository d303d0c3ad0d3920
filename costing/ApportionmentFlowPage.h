#pragma once

#include "ApportionmentFlowModel.h"
#include "platform/ui/LanguageTable.h"

#include <QWidget>
#include <functional>

class QAction;
class QScrollArea;
class QTabWidget;
class QToolButton;

namespace korva::db {
class Query;
}

namespace korva::costing {

class ApportionmentFlowView;

//! The closing page's sub-page "Fluxo de Rateio": the apportionment flow of the period for the
//! chosen branch as a picture, with its amounts as tool tips, a click on a group or cost object
//! asking for its drill-down, and the picture saved as PNG or PDF or printed, from the buttons
//! above it or its context menu. The result views load it with the other closing views; its texts
//! come from its own translation table on the editor window.
class ApportionmentFlowPage : public QWidget {
    Q_OBJECT
public:
    //! Adds itself as the last sub-page of the closing page's page control.
    ApportionmentFlowPage(QWidget* editor, QTabWidget* closingPages);
    ~ApportionmentFlowPage() override;

    ApportionmentFlowView* const FluxoRateio;
    QToolButton* const btnSalvarImagem;
    QToolButton* const btnSalvarPdf;
    QToolButton* const btnImprimirFluxo;
    QAction* const SalvarImagem1;
    QAction* const SalvarPdf1;
    QAction* const ImprimirFluxo1;

    ui::LanguageTable siLang_FluxoRateio;

    //! Loads the flow of a period for a branch filter; heading names the period and branch on
    //! paper. On failure the page is left empty and the error goes on.
    void reload(double period, double branch, const QString& heading);
    //! The same, with the groups the apportionment view read for that period and branch (its query
    //! keeps its current row): only the bands are read.
    void reload(db::Query& groups, double period, double branch, const QString& heading);
    //! Empties the picture, before the views are reloaded.
    void clear();

    //! Writes the picture; a failure is shown to the user as an error message.
    void saveImage(const QString& path);
    void savePdf(const QString& path);

    void btnSalvarImagemClick(QObject* Sender);
    void btnSalvarPdfClick(QObject* Sender);
    void btnImprimirFluxoClick(QObject* Sender);
    void FluxoRateioClick(int node);

    //! The tool tip of a node, or of a band when node is -1.
    QString flowToolTip(int node, int band) const;

signals:
    //! A group or cost object was clicked: the result views open its drill-down.
    void nodeActivated(const korva::costing::FlowNode& node);

private:
    //! Shows the flow of a model, or leaves the page empty when making it fails.
    void showFlow(const std::function<ApportionmentFlowModel()>& load, const QString& heading);
    void addTranslations();
    //! Saving and printing are offered while there is a flow to save.
    void updateCommands();
    //! A file name typed without an extension gets the file type's.
    static QString withExtension(const QString& path, const QString& extension);
    QString text(const char* id) const;
    void reportSaveFailure(const QString& path, const std::exception& error) const;

    QScrollArea* const m_scroll;
    QString m_heading;
};

} // namespace korva::costing
