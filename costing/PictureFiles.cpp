/*
 * Writes pictures as PNG files and prepares PDF writers, turning each failure into the one
 * exception failToSave builds.
 */
#include "PictureFiles.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPdfWriter>
#include <stdexcept>

namespace korva::costing {

void savePngFile(const QImage& picture, const QString& path) {
    QImageWriter writer(path, "png");
    if (!writer.write(picture))
        failToSave(path, writer.errorString());
}

std::unique_ptr<QPdfWriter> landscapePdfFile(const QString& path, const QString& heading) {
    {
        // The inner scope closes the probe before the PDF writer uses the same path. Opening it
        // write-only creates the file or empties an existing one.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            failToSave(path, probe.errorString());
    }
    auto writer = std::make_unique<QPdfWriter>(path);
    writer->setResolution(300);
    writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
    writer->setTitle(heading);
    return writer;
}

void failToSave(const QString& path, const QString& reason) {
    // The two-argument arg fills both places in one pass, so a %1 or %2 within the path stays as
    // it is.
    throw std::runtime_error(QStringLiteral("%1: %2").arg(path, reason).toStdString());
}

} // namespace korva::costing
