/*
 * Pins down how an actual amount is judged against its plan, which colour each verdict gets, and
 * how the threshold in percent is read from a settings file. The rule tests feed amounts straight
 * to the classifier. The settings tests write small INI files, read the threshold back and watch
 * the Qt message log, because a bad value must be reported while an absent one must not. Both
 * halves share one default, 5 %, which also replaces unusable thresholds.
 */
#include "costing/VarianceRule.h"

#include "costing/VarianceSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace korva::test {
namespace {

using costing::Variance;
using costing::VarianceRule;
using costing::VarianceSettings;

// Turns a verdict into a word so that a failed comparison prints "above" or "below" and not a bare
// enumerator value. The switch has no default, which lets compilers warn when an enumerator is
// added and not handled.
const char* nameOf(Variance v) {
    switch (v) {
    case Variance::Above:
        return "above";
    case Variance::Below:
        return "below";
    case Variance::None:
        break;
    }
    return "none";
}

// One row of the table below. The amounts are variants so that nulls and text can be passed as
// well as numbers; the threshold is in percent.
struct RuleCase {
    double threshold;
    QVariant actual;
    QVariant plan;
    Variance expected;
};

// The limit is the threshold's share of the plan's absolute value: 5 % of 1234.56 is 61.728, so
// 1296.288 and 1172.832 sit exactly on it and give None despite rounding in the doubles. For a
// plan of -100 the limit is 5, and -105.01 lies 5.01 lower, so it is Below. A null of type double
// and the text "x" both convert to 0, which would count as Below against 100; the rule has to
// notice them before comparing.
TEST(VarianceRuleTest, ClassifiesAtAndAroundTheThreshold) {
    const QVariant null;
    const RuleCase cases[] = {
        // At the threshold is not a variance; a hundredth of a percent past it is.
        {5, 105.00, 100.0, Variance::None},
        {5, 105.01, 100.0, Variance::Above},
        {5, 95.00, 100.0, Variance::None},
        {5, 94.99, 100.0, Variance::Below},
        {5, 100.0, 100.0, Variance::None},
        // Exactly 5 % of an amount that a double cannot hold exactly.
        {5, 1296.288, 1234.56, Variance::None},
        {5, 1296.42, 1234.56, Variance::Above},
        {5, 1172.832, 1234.56, Variance::None},
        {5, 1172.70, 1234.56, Variance::Below},
        // Large amounts: a cent past the limit counts.
        {5, 1050000.01, 1000000.0, Variance::Above},
        {5, 1050000.00, 1000000.0, Variance::None},
        // Negative amounts compare by value; the limit is taken of the plan's size.
        {5, -105.00, -100.0, Variance::None},
        {5, -105.01, -100.0, Variance::Below},
        {5, -94.99, -100.0, Variance::Above},
        {5, -10.0, 100.0, Variance::Below},
        {5, 10.0, -100.0, Variance::Above},
        // A plan of 0: any actual other than 0 is a variance.
        {5, 0.0, 0.0, Variance::None},
        {5, 0.01, 0.0, Variance::Above},
        {5, -0.01, 0.0, Variance::Below},
        // Nothing to compare.
        {5, null, 100.0, Variance::None},
        {5, 200.0, null, Variance::None},
        {5, null, null, Variance::None},
        {5, QVariant(QMetaType(QMetaType::Double)), 100.0, Variance::None},
        {5, QStringLiteral("x"), 100.0, Variance::None},
        // Other thresholds.
        {0, 100.01, 100.0, Variance::Above},
        {0, 100.0, 100.0, Variance::None},
        {10, 109.99, 100.0, Variance::None},
        {10, 110.01, 100.0, Variance::Above},
        {10, 89.99, 100.0, Variance::Below},
    };
    for (const RuleCase& c : cases) {
        const VarianceRule rule(c.threshold);
        EXPECT_STREQ(nameOf(rule.classify(c.actual, c.plan)), nameOf(c.expected))
            << "threshold " << c.threshold << " %, actual " << c.actual.toString().toStdString() << ", plan "
            << c.plan.toString().toStdString();
    }
}

// NaN and infinity need a check of their own, as neither is less than 0. Zero is a valid threshold
// and must not be mistaken for an unset one: with it any difference counts.
TEST(VarianceRuleTest, AThresholdThatIsNotANonNegativeNumberIsTheDefault) {
    for (const double bad : {-1.0, -0.001, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(VarianceRule(bad).thresholdPercent(), VarianceRule::DefaultThresholdPercent) << bad;
    EXPECT_EQ(VarianceRule().thresholdPercent(), 5.0);
    EXPECT_EQ(VarianceRule(0).thresholdPercent(), 0.0);
    EXPECT_EQ(VarianceRule(12.5).thresholdPercent(), 12.5);
}

// The invalid colour of None is what lets a caller tell "leave the cell alone" from a real colour.
TEST(VarianceRuleTest, AboveIsRedBelowIsGreenAndNoneKeepsTheGridsColour) {
    EXPECT_EQ(VarianceRule::colorOf(Variance::Above), QColor(Qt::red));
    EXPECT_EQ(VarianceRule::colorOf(Variance::Below), QColor(Qt::darkGreen));
    EXPECT_FALSE(VarianceRule::colorOf(Variance::None).isValid());
}

//! Collects the warnings logged while it lives.
class WarningLog {
public:
    // The Qt handler is a plain function pointer, so its lambda can capture nothing and reaches
    // the log through s_log; the pointer is therefore set before the handler is installed.
    // Messages of other types are dropped, not passed on to the previous handler.
    WarningLog() {
        s_log = this;
        m_previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtWarningMsg && s_log)
                    s_log->m_warnings << text;
            });
    }
    // Puts the previous handler back before clearing the pointer. The pointer goes to null and not
    // to an earlier log, so two logs must not be alive at once.
    ~WarningLog() {
        qInstallMessageHandler(m_previous);
        s_log = nullptr;
    }
    // A copy would have a destructor of its own that touches the handler and s_log, so copying is
    // ruled out.
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    const QStringList& warnings() const { return m_warnings; }

private:
    static inline WarningLog* s_log = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_warnings;
};

class VarianceSettingsTest : public ::testing::Test {
protected:
    //! Each call writes a file of its own: QSettings keeps what it read of a file in the process and
    //! would not see a rewrite of the same size within the same second.
    QString write(const QByteArray& text) {
        // The counter names a subfolder, so the files become 1/, 2/ and so on while each keeps the
        // file name the settings use.
        const QString path = m_dir.filePath(QString::number(++m_files) + QLatin1Char('/') +
                                            QString::fromLatin1(VarianceSettings::FileName));
        // The subfolder does not exist yet, and opening a file does not create it. The QFile is
        // closed when this method returns, so the text is on disk before the caller reads the
        // path.
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    QTemporaryDir m_dir;
    int m_files = 0;
};

// The second file holds the key under another section with 9, a value unlike the default, so
// reading it from the wrong section would show.
TEST_F(VarianceSettingsTest, WithoutTheFileOrTheKeyTheThresholdIsTheDefaultWithoutAWarning) {
    const WarningLog log;
    EXPECT_EQ(VarianceSettings::thresholdPercent(m_dir.filePath(QStringLiteral("missing.ini"))), 5.0);
    EXPECT_EQ(VarianceSettings::thresholdPercent(write("[ResultViews]\nOther=1\n[Other]\n"
                                                       "VarianceThresholdPercent=9\n")),
              5.0);
    EXPECT_TRUE(log.warnings().isEmpty()) << log.warnings().join(QLatin1Char('\n')).toStdString();
}

// Covers a fraction, blanks around the number, and 0, which has to come through as 0 and not as
// the default.
TEST_F(VarianceSettingsTest, TheFileSetsTheThreshold) {
    const WarningLog log;
    EXPECT_EQ(VarianceSettings::thresholdPercent(write("[ResultViews]\nVarianceThresholdPercent=7.5\n")),
              7.5);
    EXPECT_EQ(VarianceSettings::thresholdPercent(write("[ResultViews]\nVarianceThresholdPercent= 12 \n")),
              12.0);
    EXPECT_EQ(VarianceSettings::thresholdPercent(write("[ResultViews]\nVarianceThresholdPercent=0\n")), 0.0);
    EXPECT_TRUE(log.warnings().isEmpty()) << log.warnings().join(QLatin1Char('\n')).toStdString();
}

// Each value fails in its own way: "-1", "nan" and "inf" parse as numbers and are refused by
// range, while QSettings splits an unquoted "7,5" at the comma into a list, yet the warning must
// still show it whole.
TEST_F(VarianceSettingsTest, ABadValueFallsBackToTheDefaultAndWarnsNamingIt) {
    for (const QByteArray& bad : {QByteArray("abc"), QByteArray("-1"), QByteArray("7,5"), QByteArray("5%"),
                                  QByteArray(""), QByteArray("nan"), QByteArray("inf")}) {
        // A new log for each value, so that the count of one below applies to that value alone.
        const WarningLog log;
        EXPECT_EQ(VarianceSettings::thresholdPercent(
                      write("[ResultViews]\nVarianceThresholdPercent=" + bad + "\n")),
                  5.0)
            << bad.constData();
        // Asserted, not just expected, because front() on an empty list is undefined.
        ASSERT_EQ(log.warnings().size(), 1) << bad.constData();
        EXPECT_TRUE(log.warnings().front().contains(QStringLiteral("VarianceThresholdPercent")));
        EXPECT_TRUE(log.warnings().front().contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(bad))))
            << log.warnings().front().toStdString();
    }
}

} // namespace
} // namespace korva::test
