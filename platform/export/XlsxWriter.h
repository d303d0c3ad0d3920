#pragma once

#include "platform/grid/SpreadsheetWriter.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace korva::db {
class FormatSettings;
}

namespace korva::grid {

//! Writes a grid as an Excel workbook (XLSX) through libxlsxwriter: one sheet with the band
//! captions in a row of their own, each merged across its columns, the column captions, the rows
//! and the footer; numbers as numbers in the Excel form of their display format, dates as dates,
//! texts as texts. The workbook is written in the library's constant-memory mode (each row goes to
//! a temporary file once the next one starts), into a temporary file beside the target that
//! replaces it only when the workbook is complete.
//!
//! It lives in a library of its own, libkorva_xlsx.so, which the grid layer loads on the first
//! XLSX export (XlsxWriterLibrary): libxlsxwriter and what it pulls in (libcrypto, minizip) are then
//! not loaded at a program's start.
class XlsxWriter : public SpreadsheetWriter {
public:
    //! Creates the temporary file beside path; throws ExportError when it cannot.
    XlsxWriter(const QString& path, const db::FormatSettings& settings);
    ~XlsxWriter() override;

    void writeHeader(const std::vector<ExportColumn>& columns, const std::vector<ExportBand>& bands) override;
    void writeRow(const std::vector<ExportCell>& cells) override;
    void writeFooter(const std::vector<ExportCell>& cells) override;
    void finish() override;

private:
    struct WorkbookDeleter {
        void operator()(lxw_workbook* workbook) const;
    };

    //! The format a column's cells were last written in, by what decided it.
    struct ColumnFormat {
        CellKind kind = CellKind::Empty;
        QString displayFormat;
        bool withTime = false;
        bool bold = false;
        lxw_format* format = nullptr;
    };

    void writeCells(const std::vector<ExportCell>& cells, bool bold);
    lxw_format* format(const QString& excelFormat, bool bold);
    lxw_format* columnFormat(size_t column, CellKind kind, const QString& displayFormat, bool withTime,
                             bool bold);
    void check(int error) const;

    QString m_path;
    QString m_temporaryPath;
    const db::FormatSettings& m_settings;
    std::unique_ptr<lxw_workbook, WorkbookDeleter> m_workbook;
    lxw_worksheet* m_sheet = nullptr;
    QHash<QString, lxw_format*> m_formats;
    std::vector<ColumnFormat> m_columnFormats;
    unsigned m_row = 0;
};

} // namespace korva::grid
