#pragma once

#include "GridExport.h"

#include <QString>

namespace korva::grid {

//! The grid's built-in texts, each with a stable identifier used as key in the translation file.
enum class GridText {
    NoDataToDisplay,     //!< "NoDataToDisplay": shown in an empty grid
    FooterMenuNone,      //!< "FooterMenuNone": footer menu item that removes a summary
    FooterMenuSum,       //!< "FooterMenuSum": footer menu item that shows the column's sum
    FooterMenuCount,     //!< "FooterMenuCount": footer menu item that shows the number of rows
    ExportToSpreadsheet, //!< "ExportToSpreadsheet": grid menu item that writes the grid to a file
    ExportFilterXlsx,    //!< "ExportFilterXlsx": file type of an Excel workbook in the save dialog
    ExportFilterCsv,     //!< "ExportFilterCsv": file type of a CSV file in the save dialog
    ExportFailed         //!< "ExportFailed": error when the file cannot be written (%1 file, %2 reason)
};

//! Translates the grid's built-in texts from the grid translation file ("traducaodevexpress.ini"
//! beside the host's executable). Until a file is loaded every text is the built-in one. The
//! built-in texts follow the module's active language (Portuguese, Spanish or English), so that a
//! window without a translation file still speaks its user's language.
//!
//! File format: UTF-8 text, one language per section, sections named "Language" followed by the
//! language's number counting from 0. Inside a section each line is a text identifier, "=" and
//! the translation; blanks around both are ignored, and lines starting with ';' or '#' are
//! comments. Identifiers not listed keep their built-in text; unknown identifiers are ignored.
//!
//! @code
//! ; grid texts of the module
//! [Language1]
//! NoDataToDisplay = <Nenhum registro>
//! FooterMenuSum = Soma
//! @endcode
class KORVA_GRID_EXPORT GridLocalizer {
public:
    //! Loads the section of languageIndex from the file. False, and the texts unchanged, when the
    //! file is missing or unreadable or has no such section.
    static bool load(const QString& path, int languageIndex);
    //! Back to the built-in texts.
    static void reset();
    static bool isActive();

    static QString text(GridText id);
    //! The built-in text in the module's active language.
    static QString builtIn(GridText id);
    //! The built-in text in a language of the module (1 Portuguese, 2 Spanish, 3 English).
    static QString builtIn(GridText id, int language);
    static QString identifier(GridText id);
};

} // namespace korva::grid
