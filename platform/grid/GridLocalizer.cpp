/*
 * Supplies the grid's texts from a loaded translation section or, failing that, from a table
 * compiled into the module. load() parses one section of the file into a hash keyed by identifier
 * and installs it only when the section exists. text() looks there first and falls back per text,
 * so a partial translation is fine. The loaded section applies whatever language the dispatcher
 * has active; that language decides only between the built-in columns. The loaded state is shared
 * by the whole process.
 */
#include "GridLocalizer.h"

#include "platform/ui/LanguageDispatcher.h"

#include <QFile>
#include <QHash>
#include <array>

namespace korva::grid {

namespace {

// The texts are UTF-8, in English, Portuguese and Spanish: a grid speaks the session's language
// even without a translation file.
struct Entry {
    // identifier is the key looked up in the translation file, so changing one orphans existing
    // translations. A null Portuguese or Spanish text falls back to builtIn, the English one.
    GridText id;
    const char* identifier;
    const char* builtIn;
    const char* portuguese = nullptr;
    const char* spanish = nullptr;
};

// Raise the array size along with new rows. A \x escape swallows every hex digit after it, so a
// letter from a to f following one needs a split literal.
constexpr std::array<Entry, 8> Entries{{
    {GridText::NoDataToDisplay, "NoDataToDisplay", "<No data to display>", "<Nenhum registro para exibir>",
     "<No hay datos para mostrar>"},
    {GridText::FooterMenuNone, "FooterMenuNone", "None", "Nenhum", "Ninguno"},
    {GridText::FooterMenuSum, "FooterMenuSum", "Sum", "Soma", "Suma"},
    {GridText::FooterMenuCount, "FooterMenuCount", "Count", "Quantidade", "Cantidad"},
    {GridText::ExportToSpreadsheet, "ExportToSpreadsheet", "Export to spreadsheet...",
     "Exportar para planilha...", "Exportar a hoja de c\xc3\xa1lculo..."},
    {GridText::ExportFilterXlsx, "ExportFilterXlsx", "Excel workbook (*.xlsx)",
     "Pasta de trabalho do Excel (*.xlsx)", "Libro de Excel (*.xlsx)"},
    {GridText::ExportFilterCsv, "ExportFilterCsv", "CSV separated by semicolons (*.csv)",
     "CSV separado por ponto e v\xc3\xadrgula (*.csv)", "CSV separado por punto y coma (*.csv)"},
    {GridText::ExportFailed, "ExportFailed", "The spreadsheet could not be written to %1.\n%2",
     "N\xc3\xa3o foi poss\xc3\xadvel gravar a planilha em %1.\n%2",
     "No se pudo grabar la hoja de c\xc3\xa1lculo en %1.\n%2"},
}};

// An id without a row gets the first entry's texts, so a new GridText value needs a row here.
const Entry& entryOf(GridText id) {
    for (const Entry& e : Entries) {
        if (e.id == id)
            return e;
    }
    return Entries.front();
}

struct Translations {
    bool active = false;
    QHash<QString, QString> texts;
};

Translations& current() {
    static Translations translations;
    return translations;
}

} // namespace

bool GridLocalizer::load(const QString& path, int languageIndex) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    const QString content = QString::fromUtf8(file.readAll());
    // Index 1 selects the section [Language1], compared without regard to case.
    const QString wanted = QStringLiteral("Language%1").arg(languageIndex);
    bool inSection = false;
    bool found = false;
    QHash<QString, QString> texts;
    for (const QString& raw : content.split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return of files with Windows line ends.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
            // found stays set once the section was seen, even if it is empty or other sections
            // follow.
            found = found || inSection;
            continue;
        }
        // Skips lines without "=" and lines with nothing before it. Only the first "=" splits, so
        // "A = b=c" gives the key A and the text "b=c".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals <= 0)
            continue;
        // A repeated identifier takes its last value, and one with nothing after "=" is stored as
        // an empty text.
        texts.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    if (!found)
        return false;
    // Replaces the earlier texts as a whole; nothing is merged from a previous load.
    current().texts = std::move(texts);
    current().active = true;
    return true;
}

void GridLocalizer::reset() {
    current() = Translations{};
}

bool GridLocalizer::isActive() {
    return current().active;
}

QString GridLocalizer::text(GridText id) {
    const Entry& e = entryOf(id);
    if (current().active) {
        const auto it = current().texts.constFind(QLatin1String(e.identifier));
        if (it != current().texts.cend())
            return it.value();
    }
    return builtIn(id);
}

QString GridLocalizer::builtIn(GridText id) {
    return builtIn(id, ui::LanguageDispatcher::instance().activeLanguage());
}

QString GridLocalizer::builtIn(GridText id, int language) {
    const Entry& e = entryOf(id);
    if (language == ui::LanguageDispatcher::Portuguese && e.portuguese)
        return QString::fromUtf8(e.portuguese);
    if (language == ui::LanguageDispatcher::Spanish && e.spanish)
        return QString::fromUtf8(e.spanish);
    return QString::fromUtf8(e.builtIn);
}

QString GridLocalizer::identifier(GridText id) {
    return QLatin1String(entryOf(id).identifier);
}

} // namespace korva::grid
