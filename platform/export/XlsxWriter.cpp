#include "XlsxWriter.h"

#include "platform/db/FormatSettings.h"
#include "platform/grid/ExportError.h"
#include "platform/grid/SpreadsheetFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <locale.h>
#include <system_error>
#include <xlsxwriter.h>

namespace korva::grid {

namespace {
// Excel's longest text in a cell.
constexpr qsizetype MaxCellText = 32767;
// The width of a character of Excel's default font, in pixels.
constexpr double PixelsPerCharacter = 7.0;

//! Creates a new empty file with a name of its own beside path and returns its name.
QString reserveBeside(const QString& path) {
    const QFileInfo target(path);
    const QString stem = target.absoluteDir().filePath(target.fileName() + QLatin1Char('.'));
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = stem;
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(
                Letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof Letters) - 1)]);
        QFile file(name);
        // NewOnly: never an existing file, whoever made it.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        error = file.errorString();
        if (file.error() != QFileDevice::OpenError || !QFileInfo::exists(name))
            break;
    }
    throw ExportError(error);
}

//! Holds the C library's numeric conventions on this thread while libxlsxwriter writes: it prints
//! numbers with the C library, and under a workstation locale with a decimal comma (pt_BR, de_DE)
//! it would write "1234,5" into the sheet's XML, which Excel then refuses as damaged.
class CNumericScope {
public:
    CNumericScope()
        : m_previous(cNumeric() ? uselocale(cNumeric()) : nullptr) {}
    ~CNumericScope() {
        if (m_previous)
            uselocale(m_previous);
    }
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
    // Made once: switching the thread's locale is cheap, making one is not (a row is written at a time).
    static locale_t cNumeric() {
        struct Owned {
            locale_t locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
            ~Owned() {
                if (locale)
                    freelocale(locale);
            }
        };
        static const Owned owned;
        return owned.locale;
    }
    locale_t m_previous;
};
} // namespace

void XlsxWriter::WorkbookDeleter::operator()(lxw_workbook* workbook) const {
    lxw_workbook_free(workbook);
}

XlsxWriter::XlsxWriter(const QString& path, const db::FormatSettings& settings)
    : m_path(path)
    , m_settings(settings) {
    // libxlsxwriter writes the file only when the workbook closes; it writes to a file of our own
    // beside the target, so that a failed export leaves the target as it was. The file is created
    // as a plain open would create the target (read and write for all, less the umask), not with
    // a temporary file's owner-only mode, since it becomes the target.
    m_temporaryPath = reserveBeside(path);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    m_workbook.reset(workbook_new_opt(QFile::encodeName(m_temporaryPath).constData(), &options));
    if (!m_workbook) {
        QFile::remove(m_temporaryPath);
        throw ExportError(QStringLiteral("the workbook could not be created"));
    }
    m_sheet = workbook_add_worksheet(m_workbook.get(), nullptr);
    if (!m_sheet) {
        QFile::remove(m_temporaryPath);
        throw ExportError(QStringLiteral("the worksheet could not be created"));
    }
}

XlsxWriter::~XlsxWriter() {
    if (m_workbook) {
        m_workbook.reset();
        QFile::remove(m_temporaryPath);
    }
}

void XlsxWriter::check(int error) const {
    if (error != LXW_NO_ERROR)
        throw ExportError(QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(error))));
}

lxw_format* XlsxWriter::format(const QString& excelFormat, bool bold) {
    const QString key = (bold ? QStringLiteral("b:") : QStringLiteral("n:")) + excelFormat;
    if (const auto it = m_formats.constFind(key); it != m_formats.cend())
        return it.value();
    lxw_format* created = workbook_add_format(m_workbook.get());
    if (!created)
        throw ExportError(QStringLiteral("a cell format could not be created"));
    if (!excelFormat.isEmpty())
        format_set_num_format(created, excelFormat.toUtf8().constData());
    if (bold)
        format_set_bold(created);
    m_formats.insert(key, created);
    return created;
}

lxw_format* XlsxWriter::columnFormat(size_t column, CellKind kind, const QString& displayFormat,
                                     bool withTime, bool bold) {
    // A column's cells share their format: the Excel form is worked out once per column, not once
    // per cell, and again only when the column's cells change format.
    if (column >= m_columnFormats.size())
        m_columnFormats.resize(column + 1);
    ColumnFormat& known = m_columnFormats[column];
    if (known.format && known.kind == kind && known.withTime == withTime && known.bold == bold &&
        known.displayFormat == displayFormat)
        return known.format;
    QString excel;
    if (kind == CellKind::Number)
        excel = SpreadsheetFormat::excelNumberFormat(displayFormat);
    else
        excel = displayFormat.isEmpty() ? SpreadsheetFormat::defaultExcelDateFormat(withTime, m_settings)
                                        : SpreadsheetFormat::excelDateFormat(displayFormat);
    known = {kind, displayFormat, withTime, bold, format(excel, bold)};
    return known.format;
}

void XlsxWriter::writeHeader(const std::vector<ExportColumn>& columns, const std::vector<ExportBand>& bands) {
    const CNumericScope numbers;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].width > 0) {
            const auto column = static_cast<lxw_col_t>(c);
            check(worksheet_set_column(m_sheet, column, column, columns[c].width / PixelsPerCharacter,
                                       nullptr));
        }
    }
    if (!bands.empty()) {
        lxw_format* bandFormat = workbook_add_format(m_workbook.get());
        if (!bandFormat)
            throw ExportError(QStringLiteral("a cell format could not be created"));
        format_set_bold(bandFormat);
        format_set_align(bandFormat, LXW_ALIGN_CENTER);
        for (const ExportBand& band : bands) {
            const QByteArray caption = band.caption.left(MaxCellText).toUtf8();
            const auto first = static_cast<lxw_col_t>(band.firstColumn);
            const auto last = static_cast<lxw_col_t>(band.firstColumn + band.columnCount - 1);
            if (last > first)
                check(worksheet_merge_range(m_sheet, m_row, first, m_row, last, caption.constData(),
                                            bandFormat));
            else
                check(worksheet_write_string(m_sheet, m_row, first, caption.constData(), bandFormat));
        }
        ++m_row;
    }
    lxw_format* captionFormat = format(QStringLiteral("@"), true);
    for (size_t c = 0; c < columns.size(); ++c) {
        check(worksheet_write_string(m_sheet, m_row, static_cast<lxw_col_t>(c),
                                     columns[c].caption.left(MaxCellText).toUtf8().constData(),
                                     captionFormat));
    }
    ++m_row;
    worksheet_freeze_panes(m_sheet, m_row, 0);
}

void XlsxWriter::writeCells(const std::vector<ExportCell>& cells, bool bold) {
    const CNumericScope numbers;
    // The library drops an empty row past the sheet's last one without a word.
    if (m_row >= LXW_ROW_MAX)
        check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    for (size_t c = 0; c < cells.size(); ++c) {
        const ExportCell& cell = cells[c];
        const auto column = static_cast<lxw_col_t>(c);
        switch (cell.kind) {
        case CellKind::Empty:
            if (bold)
                check(worksheet_write_blank(m_sheet, m_row, column, format(QString(), true)));
            break;
        case CellKind::Number:
            // Excel holds no infinities or NaN: such a value stays empty.
            if (std::isfinite(cell.number))
                check(worksheet_write_number(m_sheet, m_row, column, cell.number,
                                             columnFormat(c, CellKind::Number, cell.format, false, bold)));
            break;
        case CellKind::DateTime: {
            const std::optional<double> serial = SpreadsheetFormat::excelSerial(cell.dateTime);
            if (!serial) {
                // A date Excel cannot hold is written as the grid shows it.
                const QString text = cell.format.isEmpty() ? m_settings.formatDateTime(cell.dateTime)
                                                           : cell.dateTime.toString(cell.format);
                check(worksheet_write_string(m_sheet, m_row, column, text.toUtf8().constData(),
                                             bold ? format(QString(), true) : nullptr));
                break;
            }
            const bool withTime = cell.format.isEmpty() && cell.dateTime.time() != QTime(0, 0);
            check(worksheet_write_number(m_sheet, m_row, column, *serial,
                                         columnFormat(c, CellKind::DateTime, cell.format, withTime, bold)));
            break;
        }
        case CellKind::Text:
            check(worksheet_write_string(m_sheet, m_row, column,
                                         cell.text.left(MaxCellText).toUtf8().constData(),
                                         bold ? format(QString(), true) : nullptr));
            break;
        }
    }
    ++m_row;
}

void XlsxWriter::writeRow(const std::vector<ExportCell>& cells) {
    writeCells(cells, false);
}

void XlsxWriter::writeFooter(const std::vector<ExportCell>& cells) {
    writeCells(cells, true);
}

void XlsxWriter::finish() {
    const CNumericScope numbers;
    // Closing writes the file and frees the workbook, whatever the outcome.
    const lxw_error closed = workbook_close(m_workbook.release());
    if (closed != LXW_NO_ERROR) {
        QFile::remove(m_temporaryPath);
        throw ExportError(QString::fromUtf8(lxw_strerror(closed)));
    }
    // Writing over an existing file keeps its permissions; the new file takes them too.
    if (QFileInfo::exists(m_path))
        QFile::setPermissions(m_temporaryPath, QFile::permissions(m_path));
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(m_temporaryPath).toStdString(),
                            QFile::encodeName(m_path).toStdString(), error);
    if (error) {
        QFile::remove(m_temporaryPath);
        throw ExportError(QString::fromStdString(error.message()));
    }
}

} // namespace korva::grid
