#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// The real korva-db run as a user runs it (KORVA_DB_BINARY is its path, set by the test build).
namespace korva::test {

struct KorvaDbResult {
    int exitCode;
    QString out;
    QString err;
};

inline KorvaDbResult
korvaDb(const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KORVA_DB_BINARY), arguments);
    EXPECT_TRUE(process.waitForFinished(240000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace korva::test
