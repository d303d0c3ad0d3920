/*
 * Reads the variance threshold from an INI file and gives VarianceRule's default whenever the
 * file, the key or a usable number is missing. A missing file or key is silent; a value that is
 * present but unusable is logged.
 */
#include "VarianceSettings.h"

#include "VarianceRule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cmath>

namespace korva::costing {

QString VarianceSettings::defaultPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(FileName));
}

double VarianceSettings::thresholdPercent(const QString& path) {
    if (!QFileInfo::exists(path))
        return VarianceRule::DefaultThresholdPercent;
    const QSettings settings(path, QSettings::IniFormat);
    const QVariant value = settings.value(QString::fromLatin1(ThresholdKey));
    if (!value.isValid())
        return VarianceRule::DefaultThresholdPercent;
    // An unquoted "7,5" comes back from the INI reader as a list of two texts: not a number either.
    bool ok = false;
    // Only a text value is parsed; any other type leaves ok false and ends in the warning below.
    const double number =
        value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(number) || number < 0) {
        const QString shown = value.typeId() == QMetaType::QStringList
                                  ? value.toStringList().join(QLatin1Char(','))
                                  : value.toString();
        qWarning("korva::costing: %s in %s is \"%s\", not a non-negative number; using %g", ThresholdKey,
                 qPrintable(QDir::toNativeSeparators(path)), qPrintable(shown),
                 VarianceRule::DefaultThresholdPercent);
        return VarianceRule::DefaultThresholdPercent;
    }
    return number;
}

} // namespace korva::costing
