/*
 * Turns the command line into a HostOptions or one reason for refusing it. parse() lets
 * QCommandLineParser split the arguments, then makes its own checks in order and stops at the
 * first that fails; apart from help, the fields are filled only after the last check. usage()
 * builds its text from the same Parser definitions, so the help and the accepted options stay in
 * step.
 */
#include "HostOptions.h"

#include <QCommandLineParser>
#include <limits>

namespace korva::host {

namespace {

//! A whole number in [minimum, maximum] from an option's text, or nothing.
std::optional<int> wholeNumber(const QString& text, int minimum, int maximum) {
    bool ok = false;
    // Read as 64 bits and compared before narrowing, so that the cast below cannot change the
    // number: "3000000000" converts but exceeds an int maximum and is refused. Empty text and
    // "1.5" fail the conversion, while " 2 " gives 2.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return static_cast<int>(value);
}

// The default texts here are the ones that count for a parsed command line: value() returns them
// for an option not given, and parse() copies them over the defaults of HostOptions. Changing a
// default means changing both places.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption database{QStringLiteral("database"), QStringLiteral("Stand-in database folder."),
                                QStringLiteral("DIR"), QStringLiteral("demo-db")};
    QCommandLineOption connect{
        QStringLiteral("connect"),
        QStringLiteral(
            "The suite's Oracle server instead of a stand-in: QOCI:CONNECTION or QODBC:CONNECTION. "
            "The user and password come from KORVA_DB_USER and KORVA_DB_PASSWORD."),
        QStringLiteral("DRIVER:CONNECTION")};
    QCommandLineOption language{QStringLiteral("language"),
                                QStringLiteral("1 Portuguese, 2 Spanish, 3 English."), QStringLiteral("N"),
                                QStringLiteral("1")};
    QCommandLineOption company{QStringLiteral("company"),
                               QStringLiteral("The session's company (1 or more)."), QStringLiteral("N"),
                               QStringLiteral("1")};
    QCommandLineOption user{QStringLiteral("user"), QStringLiteral("The session's user (stand-in)."),
                            QStringLiteral("NAME"), QStringLiteral("KORVA")};
    QCommandLineOption modal{QStringLiteral("modal"), QStringLiteral("Open the costing window modally.")};
    QCommandLineOption screenshot{QStringLiteral("screenshot"),
                                  QStringLiteral("Save the costing window as a PNG and exit."),
                                  QStringLiteral("FILE")};
    QCommandLineOption screenshotDelay{
        QStringLiteral("screenshot-delay"),
        QStringLiteral("Milliseconds (0 to 600000) from the first window's showing to the screenshot."),
        QStringLiteral("MS"), QStringLiteral("800")};
    QCommandLineOption module{QStringLiteral("module"), QStringLiteral("The module library."),
                              QStringLiteral("PATH")};
    QCommandLineOption automation{
        QStringLiteral("automation"),
        QStringLiteral("Take line commands on the local socket NAME (for tests; same user only)."),
        QStringLiteral("NAME")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this usage and exit.")};

    Parser() {
        parser.setApplicationDescription(
            QStringLiteral("Opens the departmental costing module on a database."));
        parser.addOptions({database, connect, language, company, user, modal, screenshot, screenshotDelay,
                           module, automation, help});
    }
};

} // namespace

QString HostOptions::usage() {
    Parser parser;
    return parser.parser.helpText();
}

std::optional<HostOptions> HostOptions::parse(const QStringList& arguments, QString& error) {
    Parser p;
    const auto refuse = [&error](const QString& reason) {
        error = reason;
        return std::nullopt;
    };
    // parse() only reports an unknown option or a missing value; process() would print the message
    // and end the program itself.
    if (!p.parser.parse(arguments))
        return refuse(p.parser.errorText());
    HostOptions options;
    // Help comes before the remaining checks: "--help --language 9" is accepted and leaves the
    // other fields at their defaults.
    if (p.parser.isSet(p.help)) {
        options.help = true;
        return options;
    }
    if (!p.parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("unexpected argument '%1'").arg(p.parser.positionalArguments().first()));
    // isSet() tells whether the user gave the option; the value cannot, as database has a default.
    if (p.parser.isSet(p.database) && p.parser.isSet(p.connect))
        return refuse(QStringLiteral("--database and --connect exclude each other"));
    // Without this check value() would silently take the last of several. An option not given
    // yields its one default or nothing, so more than one value means a repetition. A new option
    // that takes a value belongs in this list; modal and help are flags, harmless when repeated.
    const QStringList single{
        QStringLiteral("database"),         QStringLiteral("connect"), QStringLiteral("language"),
        QStringLiteral("company"),          QStringLiteral("user"),    QStringLiteral("screenshot"),
        QStringLiteral("screenshot-delay"), QStringLiteral("module"),  QStringLiteral("automation")};
    for (const QString& name : single) {
        if (p.parser.values(name).size() > 1)
            return refuse(QStringLiteral("--%1 is given more than once").arg(name));
    }

    // An option not given passes through the same check with its default text, so a default
    // outside the range would refuse every command line without that option.
    const auto number = [&p](const QCommandLineOption& option, int minimum, int maximum) {
        return wholeNumber(p.parser.value(option), minimum, maximum);
    };
    const std::optional<int> language = number(p.language, 1, 3);
    if (!language)
        return refuse(QStringLiteral("--language needs 1, 2 or 3, not '%1'").arg(p.parser.value(p.language)));
    const std::optional<int> company = number(p.company, 1, std::numeric_limits<int>::max());
    if (!company)
        return refuse(
            QStringLiteral("--company needs a whole number from 1, not '%1'").arg(p.parser.value(p.company)));
    const std::optional<int> delay = number(p.screenshotDelay, 0, maximumScreenshotDelayMs);
    if (!delay)
        return refuse(QStringLiteral("--screenshot-delay needs a whole number of milliseconds from 0 to %1, "
                                     "not '%2'")
                          .arg(maximumScreenshotDelayMs)
                          .arg(p.parser.value(p.screenshotDelay)));
    // Asked with isSet(), since the delay reads "800" even when it was not given.
    if (p.parser.isSet(p.screenshotDelay) && !p.parser.isSet(p.screenshot))
        return refuse(QStringLiteral("--screenshot-delay needs --screenshot"));
    for (const QCommandLineOption* text :
         {&p.database, &p.connect, &p.user, &p.screenshot, &p.module, &p.automation}) {
        if (p.parser.isSet(*text) && p.parser.value(*text).trimmed().isEmpty())
            return refuse(QStringLiteral("--%1 needs a value").arg(text->names().constFirst()));
    }

    options.database = p.parser.value(p.database);
    options.connect = p.parser.value(p.connect);
    options.language = *language;
    options.company = *company;
    options.user = p.parser.value(p.user);
    options.modal = p.parser.isSet(p.modal);
    options.screenshot = p.parser.value(p.screenshot);
    options.screenshotDelayMs = *delay;
    options.module = p.parser.value(p.module);
    options.automation = p.parser.value(p.automation);
    return options;
}

} // namespace korva::host
