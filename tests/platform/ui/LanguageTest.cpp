/*
 * Switches the texts of a window between three languages and checks what the user would see. A
 * dispatcher holds the active language number, and each LanguageTable registers with it and
 * rewrites the components of its window, matched by object name. ListWindow offers one component
 * of each supported kind, and expectedTexts gives its texts in the order of ListWindow::texts.
 * Most tests use a dispatcher of their own; the last uses the shared instance and sets it back to
 * language 1.
 */
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/LanguageTable.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using korva::ui::LanguageDispatcher;
using korva::ui::LanguageTable;
using korva::ui::LanguageTexts;

//! A window built the way the module's windows are: components named by design, with Portuguese
//! design texts, and a translation table filled after the components exist.
class ListWindow : public QWidget {
public:
    // The table is created before the components, but its entries are added after them, because an
    // entry can only take effect on a component that already exists under its name. That lets a
    // window built while language 2 is active end its constructor in Spanish.
    explicit ListWindow(LanguageDispatcher& dispatcher)
        : m_language(this, dispatcher) {
        setObjectName(QStringLiteral("F_EntryGrid5"));
        setWindowTitle(QStringLiteral("Apuração do custeio"));
        auto* const layout = new QVBoxLayout(this);
        B_Novo = add<QToolButton>(layout, QStringLiteral("B_Novo"));
        B_Novo->setText(QStringLiteral("&Novo"));
        B_Novo->setToolTip(QStringLiteral("Cria um novo registro"));
        B_Sair = add<QPushButton>(layout, QStringLiteral("B_Sair"));
        B_Sair->setText(QStringLiteral("&Sair"));
        B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
        lblFilial = add<QLabel>(layout, QStringLiteral("lblFilial"));
        lblFilial->setText(QStringLiteral("Filial"));
        grpPeriodo = add<QGroupBox>(layout, QStringLiteral("grpPeriodo"));
        grpPeriodo->setTitle(QStringLiteral("Período"));
        tabResultados = add<QTabWidget>(layout, QStringLiteral("tabResultados"));
        for (const auto& [name, text] :
             {std::pair{"tabObjetos", "Objetos de custo"}, std::pair{"tabGrupos", "Grupos"}}) {
            auto* const page = new QWidget;
            // The name belongs to the page, while the visible caption belongs to the tab widget.
            // The entry for tabObjetos therefore has to find the page and change the caption of
            // its tab.
            page->setObjectName(QString::fromLatin1(name));
            tabResultados->addTab(page, QString::fromUtf8(text));
        }
        PopupMenu1 = new QMenu(this);
        PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
        PopupMenu1->setTitle(QStringLiteral("Ações"));
        // The action belongs to the menu, not directly to the window, so matching it by name has
        // to reach below the window's direct children.
        Novo1 = PopupMenu1->addAction(QStringLiteral("&Novo"));
        Novo1->setObjectName(QStringLiteral("Novo1"));
        Novo1->setToolTip(QStringLiteral("Cria um novo registro"));

        // The three texts stand in the order of the language numbers: 1 Portuguese, 2 Spanish, 3
        // English.
        m_language.addWindowTitle({"Apuração do custeio", "Apuración del costeo", "Cost calculation"});
        m_language.addText(QStringLiteral("B_Novo"), {"&Novo", "&Nuevo", "&New"});
        m_language.addText(QStringLiteral("Novo1"), {"&Novo", "&Nuevo", "&New"});
        // Text and hint are separate entries under the same name. B_Novo has only a text entry, so
        // its tool tip stays as designed while its caption changes.
        m_language.addHint(QStringLiteral("Novo1"),
                           {"Cria um novo registro", "Crea un registro", "Creates a record"});
        m_language.addText(QStringLiteral("B_Sair"), {"&Sair", "&Salir", "E&xit"});
        m_language.addText(QStringLiteral("lblFilial"), {"Filial", "Sucursal", "Branch"});
        m_language.addText(QStringLiteral("grpPeriodo"), {"Período", "Período", "Period"});
        m_language.addText(QStringLiteral("tabObjetos"),
                           {"Objetos de custo", "Objetos de costo", "Cost objects"});
        m_language.addText(QStringLiteral("PopupMenu1"), {"Ações", "Acciones", "Actions"});
        // No component here has this name. The entry shows that a table may name a missing
        // component without disturbing the others.
        m_language.addText(QStringLiteral("B_Removido"), {"&Removido", "&Quitado", "&Removed"});
        // Named strings belong to no component; they are fetched through string() in the language
        // active at that moment.
        m_language.addString(QStringLiteral("IDS_0"), {"Deseja excluir registro?",
                                                       "Desea borrar el registro?", "Do you delete record?"});
        m_language.addString(QStringLiteral("IDS_1"), {"Dados alterados. Deseja gravar o registro?",
                                                       "Desea gravar el registro?", "Do you save record?"});
    }

    // The widget's parent is the window, which deletes it; the layout only places it.
    template <class W> W* add(QVBoxLayout* layout, const QString& name) {
        auto* const widget = new W(this);
        widget->setObjectName(name);
        layout->addWidget(widget);
        return widget;
    }

    LanguageTable& language() { return m_language; }

    //! What the user sees of every translated or untranslated text, in a fixed order.
    std::vector<QString> texts() const {
        // The order must match expectedTexts, because the two lists are compared position by
        // position.
        return {windowTitle(),
                B_Novo->text(),
                Novo1->text(),
                Novo1->toolTip(),
                B_Sair->text(),
                lblFilial->text(),
                grpPeriodo->title(),
                tabResultados->tabText(0),
                tabResultados->tabText(1),
                PopupMenu1->title(),
                B_Novo->toolTip(),
                B_Sair->toolTip()};
    }

    QToolButton* B_Novo;
    QPushButton* B_Sair;
    QLabel* lblFilial;
    QGroupBox* grpPeriodo;
    QTabWidget* tabResultados;
    QMenu* PopupMenu1;
    QAction* Novo1;

private:
    // As a member, the table is destroyed before the QWidget base deletes the child components it
    // refers to.
    LanguageTable m_language;
};

// Takes a language number from 1 to 3 and does not check it: number 2 becomes index 1 and picks
// the Spanish text.
std::vector<QString> expectedTexts(int language) {
    const auto pick = [language](const char* pt, const char* es, const char* en) {
        return QString::fromUtf8(std::array{pt, es, en}[static_cast<std::size_t>(language - 1)]);
    };
    return {pick("Apuração do custeio", "Apuración del costeo", "Cost calculation"),
            pick("&Novo", "&Nuevo", "&New"),
            pick("&Novo", "&Nuevo", "&New"),
            pick("Cria um novo registro", "Crea un registro", "Creates a record"),
            pick("&Sair", "&Salir", "E&xit"),
            pick("Filial", "Sucursal", "Branch"),
            pick("Período", "Período", "Period"),
            pick("Objetos de custo", "Objetos de costo", "Cost objects"),
            QStringLiteral("Grupos"), // no entry: keeps its design text
            pick("Ações", "Acciones", "Actions"),
            QStringLiteral("Cria um novo registro"), // hints in Portuguese only
            QStringLiteral("Fechar a janela")};
}

TEST(LanguageDispatcherTest, KnowsThreeNumberedLanguagesAndStartsInPortuguese) {
    const LanguageDispatcher dispatcher;
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
    // The numbers 0 and 4 lie just outside the valid range; an empty name marks them as invalid in
    // both checks.
    const std::vector<std::pair<int, QString>> names{{1, QStringLiteral("Portuguese")},
                                                     {2, QStringLiteral("Spanish")},
                                                     {3, QStringLiteral("English")},
                                                     {0, QString()},
                                                     {4, QString()}};
    for (const auto& [number, name] : names) {
        EXPECT_EQ(LanguageDispatcher::languageName(number), name) << number;
        EXPECT_EQ(LanguageDispatcher::isValidLanguage(number), !name.isEmpty()) << number;
    }
}

TEST(LanguageDispatcherTest, SwitchesTheTextsOfARegisteredWindow) {
    LanguageDispatcher dispatcher;
    ListWindow window(dispatcher);
    ASSERT_EQ(window.texts(), expectedTexts(1));
    // The spy starts after the window is built, so it counts only the notifications caused by the
    // steps.
    QSignalSpy changes(&dispatcher, &LanguageDispatcher::activeLanguageChanged);

    // Each step sets a number and expects the language that is then active.
    const std::vector<std::pair<int, int>> steps{{2, 2}, {3, 3}, {1, 1},  {3, 3}, {0, 1}, {2, 2},
                                                 {4, 1}, {3, 3}, {-1, 1}, {2, 2}, {2, 2}};
    // Invalid numbers fall back to language 1. Each one follows a step to another language, so the
    // fallback is a visible change: after 3, setting 0 gives 1. Of the eleven steps only the last
    // changes nothing, which leaves ten notifications.
    for (const auto& [number, active] : steps) {
        SCOPED_TRACE(number);
        dispatcher.setActiveLanguage(number);

        EXPECT_EQ(dispatcher.activeLanguage(), active);
        EXPECT_EQ(window.texts(), expectedTexts(active));
        EXPECT_EQ(window.language().activeLanguage(), active);
    }
    // The last step repeats the active language: no notification.
    EXPECT_EQ(changes.count(), static_cast<int>(steps.size()) - 1);
}

TEST(LanguageDispatcherTest, NamedStringsFollowTheActiveLanguage) {
    LanguageDispatcher dispatcher;
    ListWindow window(dispatcher);
    const std::vector<std::array<QString, 3>> rows{
        {QStringLiteral("1"), QStringLiteral("Deseja excluir registro?"),
         QStringLiteral("Dados alterados. Deseja gravar o registro?")},
        {QStringLiteral("2"), QStringLiteral("Desea borrar el registro?"),
         QStringLiteral("Desea gravar el registro?")},
        {QStringLiteral("3"), QStringLiteral("Do you delete record?"), QStringLiteral("Do you save record?")},
    };
    // The array has a single element type, so the language number is kept as text and converted
    // here.
    for (const auto& [language, ids0, ids1] : rows) {
        dispatcher.setActiveLanguage(language.toInt());
        EXPECT_EQ(window.language().string(QStringLiteral("IDS_0")), ids0);
        EXPECT_EQ(window.language().string(QStringLiteral("IDS_1")), ids1);
        // An unknown name yields an empty string, not the name itself or a text in another
        // language.
        EXPECT_EQ(window.language().string(QStringLiteral("IDS_9")), QString());
    }
}

TEST(LanguageDispatcherTest, WindowCreatedInAnotherLanguageShowsItAtOnce) {
    for (const int language : {2, 3}) {
        SCOPED_TRACE(language);
        LanguageDispatcher dispatcher;
        // The language is set before the window exists and no later change follows, so the table
        // has to take it over while it is being filled.
        dispatcher.setActiveLanguage(language);

        const ListWindow window(dispatcher);

        EXPECT_EQ(window.texts(), expectedTexts(language));
    }
}

TEST(LanguageDispatcherTest, TablesAreRegisteredForTheirLifetime) {
    LanguageDispatcher dispatcher;
    ListWindow window(dispatcher);
    // A second table on the same window uses different texts for the same label, so the label
    // reveals which table wrote it last.
    auto other = std::make_unique<LanguageTable>(&window, dispatcher);
    other->addText(QStringLiteral("lblFilial"), {"Filial", "Filial (es)", "Branch (en)"});
    EXPECT_EQ(dispatcher.tableCount(), 2u);

    // The table has to leave the dispatcher when destroyed, before the switch to language 3 is
    // sent out. "Branch" instead of "Branch (en)" confirms that only the window's own table was
    // applied.
    other.reset();
    dispatcher.setActiveLanguage(3);

    EXPECT_EQ(dispatcher.tableCount(), 1u);
    EXPECT_EQ(window.lblFilial->text(), QStringLiteral("Branch"));
}

TEST(LanguageDispatcherTest, TableOutlivingItsDispatcherFallsBackToPortuguese) {
    auto dispatcher = std::make_unique<LanguageDispatcher>();
    dispatcher->setActiveLanguage(2);
    ListWindow window(*dispatcher);
    ASSERT_EQ(window.language().string(QStringLiteral("IDS_0")), QStringLiteral("Desea borrar el registro?"));

    // From here on the window's table has no dispatcher. It answers with language 1 for its number
    // and named strings, but does not rewrite the components, so they keep their Spanish texts.
    dispatcher.reset();

    EXPECT_EQ(window.language().activeLanguage(), 1);
    EXPECT_EQ(window.language().string(QStringLiteral("IDS_0")), QStringLiteral("Deseja excluir registro?"));
    EXPECT_EQ(window.texts(), expectedTexts(2)); // texts stay until the table applies again
}

TEST(LanguageDispatcherTest, ModuleDispatcherIsTheDefaultForTables) {
    LanguageDispatcher& dispatcher = LanguageDispatcher::instance();
    // The shared dispatcher may already hold tables from elsewhere, so the test compares with this
    // count rather than with fixed numbers.
    const std::size_t before = dispatcher.tableCount();
    QWidget window;
    auto* const label = new QLabel(QStringLiteral("Filial"), &window);
    label->setObjectName(QStringLiteral("lblFilial"));
    {
        // Without a dispatcher argument the table registers with the shared instance. The inner
        // block ends its life, after which the count must be back at its starting value.
        LanguageTable table(&window);
        table.addText(QStringLiteral("lblFilial"), {"Filial", "Sucursal", "Branch"});
        EXPECT_EQ(dispatcher.tableCount(), before + 1);

        dispatcher.setActiveLanguage(2);
        EXPECT_EQ(label->text(), QStringLiteral("Sucursal"));
        // Going back to 1 checks that the Portuguese text returns, and it also leaves the shared
        // dispatcher in its starting language for whatever runs next.
        dispatcher.setActiveLanguage(1);
        EXPECT_EQ(label->text(), QStringLiteral("Filial"));
    }
    EXPECT_EQ(dispatcher.tableCount(), before);
}

} // namespace
