#pragma once

#include <QString>
#include <memory>

class QImage;
class QPdfWriter;

namespace korva::costing {

//! The files the costing pictures (the apportionment flow, a trend chart) are saved to. A file that
//! cannot be written throws std::runtime_error naming the path and the reason.

//! Writes the picture to path as PNG.
void savePngFile(const QImage& picture, const QString& path);

//! A PDF writer for path on a landscape A4 page with margins of 12 mm, at 300 dots per inch, titled
//! heading. QPdfWriter opens its file only when painting begins and says nothing when it cannot:
//! the file is tried first, so that a path that cannot be written is reported here.
std::unique_ptr<QPdfWriter> landscapePdfFile(const QString& path, const QString& heading);

//! Reports that the file at path could not be written, for the reason given.
[[noreturn]] void failToSave(const QString& path, const QString& reason);

} // namespace korva::costing
