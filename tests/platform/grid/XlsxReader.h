#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace korva::grid::test {

//! Reads back the first sheet of an XLSX file for the tests: each cell's type, value and number
//! format, whether it is bold, and the merged ranges. The workbook is a zip of XML parts; they are
//! taken out with `unzip -p`.
class XlsxReader {
public:
    struct Cell {
        //! "n" a number, "s" a shared text, "inlineStr" a text of its own, "str" a formula's text.
        QString type;
        //! The number as written, or the text.
        QString value;
        QString numberFormat;
        bool bold = false;
    };

    //! Empty when the file is not a workbook that can be read.
    static std::optional<XlsxReader> read(const QString& path);

    //! The cell at a reference ("B3"); none for a cell the sheet does not hold.
    std::optional<Cell> cell(const QString& reference) const;
    bool isText(const QString& reference) const;
    //! The merged ranges, "A1:C1", in the order the sheet lists them.
    const QStringList& mergedRanges() const { return m_merged; }
    //! The number of the last row that holds a cell (1-based), 0 for an empty sheet.
    int lastRow() const { return m_lastRow; }

    //! A part of the zip file as bytes; empty when it is missing.
    static QByteArray part(const QString& path, const QString& name);

private:
    QHash<QString, Cell> m_cells;
    QStringList m_merged;
    int m_lastRow = 0;
};

} // namespace korva::grid::test
