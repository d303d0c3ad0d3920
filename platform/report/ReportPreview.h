#pragma once

#include "PageModel.h"
#include "ReportExport.h"
#include "platform/ui/LanguageTable.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;

namespace korva::report {

//! The print preview of a laid-out report: the pages fitted to the window, opened maximised,
//! captioned "Visualização", with printing (the print dialog keeps printing to a file) and saving
//! as PDF. Actions go through the UI guard: a printer that refuses the job or a file that cannot be
//! written is shown by the application's error handler and the preview stays open.
class KORVA_REPORT_EXPORT ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(PageModel model, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const PageModel& model() const { return m_model; }
    QPrintPreviewWidget* previewWidget() const { return m_preview; }
    QPrinter& printer() const { return *m_printer; }

    QAction* const actPrint;
    QAction* const actSavePdf;
    QAction* const actClose;

    //! Shows the print dialog on the preview's printer and prints when it is accepted.
    void printWithDialog();
    //! Asks for a file name (a PDF by default, proposed after the document's title) and writes the
    //! pages there.
    void saveAsPdfWithDialog();
    //! Writes the pages into the PDF file.
    void saveAsPdf(const QString& fileName);
    //! The PDF file name proposed for a document's title: the title as one file name.
    static QString proposedFileName(const QString& title);

    //! Opens the preview of the model, modal and maximised.
    static void show(PageModel model, QWidget* parent = nullptr);

private:
    void addTranslations();

    PageModel m_model;
    std::unique_ptr<QPrinter> m_printer;
    QToolBar* m_toolBar;
    QPrintPreviewWidget* m_preview;
    //! The preview's own texts in the three languages.
    ui::LanguageTable m_language;
};

} // namespace korva::report
