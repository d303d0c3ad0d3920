/*
 * Holds the shared wording of the search dialogs, with each entry in the order Portuguese,
 * Spanish, English. Dialog texts are registered in a LanguageTable under component names, while
 * the criterion values are handed out as a map keyed by the Portuguese value. For a lookup's
 * operators, fillOperators() keeps the untranslated operator as item data and currentOperator()
 * reads it back, so the translated text never enters the statement by that path.
 */
#include "SearchTexts.h"

#include <QComboBox>
#include <map>

namespace korva::search {

namespace {

void text(ui::LanguageTable& table, const char* name, const ui::LanguageTexts& texts) {
    table.addText(QString::fromLatin1(name), texts);
}

void hint(ui::LanguageTable& table, const char* name, const ui::LanguageTexts& texts) {
    table.addHint(QString::fromLatin1(name), texts);
}

//! The words among the operators; the comparison signs read the same in every language.
const std::map<QString, ui::LanguageTexts>& operatorWords() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Keys are matched exactly: "Contendo" is found, "CONTENDO" is not.
    static const std::map<QString, ui::LanguageTexts> words{
        {QStringLiteral("Contendo"), {"Contendo", "Contiene", "Contains"}},
        {QStringLiteral("Iniciado"), {"Iniciado", "Empieza", "Starts with"}},
        {QStringLiteral("Finalizado"), {"Finalizado", "Termina", "Ends with"}}};
    return words;
}

} // namespace

const std::map<QString, ui::LanguageTexts>& criterionValueTexts() {
    // The keys here are in capitals, unlike those of operatorWords(), so neither map can be
    // searched with the other's keys.
    static const std::map<QString, ui::LanguageTexts> texts{
        {QStringLiteral("E"), {"E", "Y", "AND"}},
        {QStringLiteral("OU"), {"OU", "O", "OR"}},
        {QStringLiteral("CONTENDO"), {"CONTENDO", "CONTIENE", "CONTAINS"}},
        {QStringLiteral("DENTRO"), {"DENTRO", "DENTRO DE", "IN"}},
        {QStringLiteral("DIFERENTE"), {"DIFERENTE", "DISTINTO", "NOT EQUAL"}},
        {QStringLiteral("ENTRE"), {"ENTRE", "ENTRE", "BETWEEN"}},
        {QStringLiteral("FINALIZADO"), {"FINALIZADO", "TERMINA", "ENDS WITH"}},
        {QStringLiteral("IGUAL"), {"IGUAL", "IGUAL", "EQUAL"}},
        {QStringLiteral("INICIADO"), {"INICIADO", "EMPIEZA", "STARTS WITH"}},
        {QStringLiteral("MAIOR"), {"MAIOR", "MAYOR", "GREATER"}},
        {QStringLiteral("MAIOR IGUAL"), {"MAIOR IGUAL", "MAYOR O IGUAL", "GREATER OR EQUAL"}},
        {QStringLiteral("MENOR"), {"MENOR", "MENOR", "LESS"}},
        {QStringLiteral("MENOR IGUAL"), {"MENOR IGUAL", "MENOR O IGUAL", "LESS OR EQUAL"}},
        {QStringLiteral("NULO"), {"NULO", "NULO", "EMPTY"}}};
    return texts;
}

void addSearchDialogTitle(ui::LanguageTable& table) {
    table.addWindowTitle({"Pesquisa ", "Búsqueda ", "Search "});
}

void addSearchDialogTranslations(ui::LanguageTable& table) {
    // Adding the title here too makes this call enough on its own; a lookup dialog has already
    // added it in its constructor.
    addSearchDialogTitle(table);
    text(table, "B_OK", {"&OK", "&OK", "&OK"});
    text(table, "B_Cancela", {"&Cancela", "&Cancelar", "&Cancel"});
    text(table, "OK1", {"OK", "OK", "OK"});
    text(table, "Cancela1", {"Cancela", "Cancelar", "Cancel"});
    text(table, "B_Localizar", {"&Localizar", "&Buscar", "&Find"});
    hint(table, "B_Localizar", {"Localiza um registro", "Encuentra un registro", "Finds a record"});
    text(table, "Localizar1", {"&Localizar", "&Buscar", "&Find"});
    text(table, "Localizar2", {"Localizar", "Buscar", "Find"});
    text(table, "B_Pesquisar", {"&Pesquisar", "&Buscar", "&Search"});
    text(table, "Pesquisar1", {"&Pesquisar", "&Buscar", "&Search"});
    text(table, "rbMaiusculas", {"&Maiúsculas", "&Mayúsculas", "&Upper case"});
    text(table, "rbMinusculas", {"Mi&núsculas", "Mi&núsculas", "&Lower case"});
    text(table, "rbIdentico", {"&Idêntico", "&Idéntico", "&Exact"});
    text(table, "Label1", {"Modo de Pesquisa:", "Modo de búsqueda:", "Search mode:"});
    text(table, "rbConteudo", {"Conteúdo", "Contenido", "Contents"});
    hint(table, "rbConteudo",
         {"Considera o conteúdo do campo para executar a pesquisa",
          "Considera el contenido del campo para realizar la búsqueda", "Searches the whole field"});
    text(table, "rbIniciado", {"Iniciado por", "Empieza por", "Starts with"});
    hint(table, "rbIniciado",
         {"Considera o início do campo para executar a pesquisa",
          "Considera el inicio del campo para realizar la búsqueda", "Searches the start of the field"});
    text(table, "rbFinalizado", {"Finalizado por", "Termina en", "Ends with"});
    hint(table, "rbFinalizado",
         {"Considera o final do campo para executar a pesquisa",
          "Considera el final del campo para realizar la búsqueda", "Searches the end of the field"});
    text(table, "chkAtivos", {"Ativos", "Activos", "Active"});
    text(table, "chkInativos", {"Inativos", "Inactivos", "Inactive"});
    // The selection buttons get only a hint here; no text is registered for them.
    hint(table, "btnSelecionarTodos", {"Selecionar Todos", "Seleccionar todos", "Select all"});
    hint(table, "btnDesmarcarTodos", {"Desmarcar Todos", "Quitar todas las marcas", "Clear all"});
    hint(table, "btnInverterSelecao", {"Inverter Seleção", "Invertir selección", "Invert selection"});
}

// The box needs its object name before the call, because translations are registered under that
// name and the item's position.
void fillOperators(QComboBox* box, const QStringList& operators, ui::LanguageTable& table) {
    for (const QString& op : operators) {
        box->addItem(op, op);
        // The item was just appended, so its index is count() - 1. Filling an empty box with "="
        // and "Contendo" registers nothing for index 0, as "=" is not among the words, and three
        // texts for index 1.
        if (const auto word = operatorWords().find(op); word != operatorWords().end())
            table.addItem(box->objectName(), box->count() - 1, word->second);
    }
}

QString currentOperator(const QComboBox* box) {
    // With no current item the data is invalid and the result is an empty string.
    return box->currentData().toString();
}

} // namespace korva::search
