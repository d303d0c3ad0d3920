/*
 * Tests an entry-grid window through a small company list derived from it, driving real key
 * presses, header clicks, button clicks and menu actions, and checking the rows, SQL text and
 * enabled states that result. The list calls the inherited handler and then notes its name, so the
 * notes show which command ran and in what order. Sort results are compared with the same ordering
 * run directly on the server. Rights, the active language and the filter builder are set up around
 * the window, and where they matter to opening they must be in place before it is shown. Dialogs
 * block the code that opens them, so a watcher that closes them has to exist before the key or
 * click that triggers them.
 */
#include "FrameworkFixture.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Application.h"
#include "search/FilterDialogRegistration.h"
#include "tests/support/ModalWatcher.h"

#include <QAction>
#include <QHeaderView>
#include <QMap>
#include <QVBoxLayout>

namespace korva::test {
namespace {

//! A company list: a grid over MainTable sorted by title clicks, and every tool-bar handler recorded.
class EmpresasList : public TF_EntryGrid5 {
public:
    // The condition is handed to the statement builder. Tests that need a list without rows pass
    // "E.CODIGO_EMPRESA < 0", written with the alias E of the company table.
    explicit EmpresasList(const QString& condition = {}) {
        setWindowTitle(QStringLiteral("Empresas"));
        MainTable->setStatement(empresasStatement(condition));
        setEmpresaUpdates(*UPD_MainTable);
        auto* content = new QWidget(this);
        auto* layout = new QVBoxLayout(content);
        // Both edits accept focus and are created in this order, which is also Qt's default tab
        // order. The Enter test expects focus to go from edtBusca to edtOutro, so creating them
        // the other way round would break it.
        edtBusca = new QLineEdit(content);
        edtBusca->setObjectName(QStringLiteral("edtBusca"));
        edtOutro = new QLineEdit(content);
        edtOutro->setObjectName(QStringLiteral("edtOutro"));
        grid = new grid::TableView(content);
        grid->setObjectName(QStringLiteral("cxGridPrincipalDBTableView1"));
        // Tests address these columns by position: 0 is CODIGO_EMPRESA and 1 is RAZAO_SOCIAL.
        // Reordering them changes what each simulated title click sorts by.
        grid->setColumns({grid::GridColumn(QStringLiteral("Código"), QStringLiteral("CODIGO_EMPRESA")),
                          grid::GridColumn(QStringLiteral("Razão social"), QStringLiteral("RAZAO_SOCIAL"))});
        grid->setDataSource(DS_MainTable);
        layout->addWidget(edtBusca);
        layout->addWidget(edtOutro);
        layout->addWidget(grid);
        windowLayout()->addWidget(content);
        // Title clicks go to CliqueTitulo, which orders without a direction. The test for toggling
        // by header click removes this connection and installs CliqueTituloCxGrid instead.
        ui::connectGuarded(grid, &grid::TableView::columnHeaderClicked, this,
                           [this](int column) { CliqueTitulo(grid, column); });
    }

    // In this and the other overrides the inherited handler runs first. A name in clicks therefore
    // means that the handler returned without throwing, and for a handler that opens a modal
    // dialog, that the dialog has already closed.
    void B_NovoClick(QObject* sender) override {
        TF_EntryGrid5::B_NovoClick(sender);
        clicks << QStringLiteral("B_Novo");
    }
    void B_AlteraClick(QObject* sender) override {
        TF_EntryGrid5::B_AlteraClick(sender);
        clicks << QStringLiteral("B_Altera");
    }
    void B_ExcluiClick(QObject* sender) override {
        TF_EntryGrid5::B_ExcluiClick(sender);
        clicks << QStringLiteral("B_Exclui");
    }
    void B_FiltroClick(QObject* sender) override {
        TF_EntryGrid5::B_FiltroClick(sender);
        clicks << QStringLiteral("B_Filtro");
    }
    void B_PrintClick(QObject* sender) override {
        TF_EntryGrid5::B_PrintClick(sender);
        clicks << QStringLiteral("B_Print");
    }
    void B_SairClick(QObject* sender) override {
        TF_EntryGrid5::B_SairClick(sender);
        clicks << QStringLiteral("B_Sair");
    }
    void B_LocalizaClick(QObject* sender) override {
        TF_EntryGrid5::B_LocalizaClick(sender);
        clicks << QStringLiteral("B_Localiza");
    }

    // Reads column 0 of the rows in their current order, without touching the cursor through next
    // or first. The texts are meant to be compared with serverOrder, which must format the codes
    // the same way.
    QStringList codes() {
        QStringList result;
        for (int row = 0; row < MainTable->recordCount(); ++row)
            result << MainTable->valueAt(row, 0).toString();
        return result;
    }

    QLineEdit* edtBusca;
    QLineEdit* edtOutro;
    grid::TableView* grid;
    // Handler names in the order the handlers finished, with one entry per run, so a command that
    // fires twice shows up as a duplicate.
    QStringList clicks;
};

class EntryGrid5Test : public FrameworkFixture {
protected:
    // The record list's filter opens the real filter builder, registered as the module does.
    void SetUp() override {
        // The base fixture comes up before the registration, and TearDown undoes the two in
        // reverse.
        FrameworkFixture::SetUp();
        search::registerFilterDialog();
    }
    void TearDown() override {
        // The test without a filter builder has already unregistered it in its body, so for that
        // test this is a second call and has to be harmless.
        search::unregisterFilterDialog();
        FrameworkFixture::TearDown();
    }
    // Gives the expected row order, straight from the table and not through the window's query.
    // The argument is appended to the SQL as it stands, so it may hold a direction, as in
    // "RAZAO_SOCIAL DESC". Going through double turns a code of 3 into "3" whatever numeric type
    // the driver returns; the default format keeps six significant digits, so longer codes would
    // not match.
    QStringList serverOrder(const QString& orderBy) {
        QStringList result;
        QSqlQuery q =
            exec(QStringLiteral("SELECT CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA ORDER BY ") + orderBy);
        while (q.next())
            result << QString::number(q.value(0).toDouble());
        return result;
    }
    // Looks for a tool button first and then for an action, so one list of names can mix buttons
    // such as B_Novo with menu items such as Novo1. The name must exist as one of the two, because
    // the result of the second search is used directly.
    static bool enabled(const QWidget& window, const char* name) {
        if (auto* button = window.findChild<QToolButton*>(QLatin1String(name)))
            return button->isEnabled();
        return window.findChild<QAction*>(QLatin1String(name))->isEnabled();
    }
};

// One key combination and the handler it must reach. The name becomes part of the test's name, so
// it has to be unique and made of letters and digits only.
struct ShortcutCase {
    const char* name;
    QKeyCombination keys;
    const char* handler;
};

class EntryGrid5Shortcuts : public EntryGrid5Test, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(EntryGrid5Shortcuts, ContextMenuShortcutClicksItsButton) {
    const ShortcutCase& c = GetParam();
    EmpresasList list;
    list.cxGridTV = list.grid; // so that printing has a grid to list
    showActive(&list);
    // The keys are sent to a focused text field, so the test also proves that the edit does not
    // swallow them, for instance Ins or Ctrl+Del, which an edit could use itself.
    list.edtBusca->setFocus();
    ui::MessageService::instance().script({1}); // a notice, if any
    // Ctrl+P previews the listing and Ctrl+F opens the filter dialog: both are closed here.
    ModalWatcher watcher([](QWidget* modal) { modal->close(); });
    QTest::keyClick(list.edtBusca, c.keys.key(), c.keys.keyboardModifiers());
    // Comparing the whole list demands that the expected handler ran exactly once and that no
    // other one ran.
    EXPECT_EQ(list.clicks, QStringList{QLatin1String(c.handler)});
    const QLatin1String handler(c.handler);
    // The dialogs expected for this key. Ctrl+F must give one entry, F_FiltroGlobal2, while Ins
    // must give an empty list, so an unexpected dialog fails the test too.
    const QStringList modals =
        handler == QLatin1String("B_Print")    ? QStringList{QStringLiteral("Visualizacao")}
        : handler == QLatin1String("B_Filtro") ? QStringList{QStringLiteral("F_FiltroGlobal2")}
                                               : QStringList();
    EXPECT_EQ(watcher.answered(), modals);
    // The message service is a shared instance, so a scripted answer that no notice used up would
    // otherwise still be waiting in a later test.
    ui::MessageService::instance().reset();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EntryGrid5Shortcuts,
    ::testing::Values(ShortcutCase{"Ins", QKeyCombination(Qt::Key_Insert), "B_Novo"},
                      ShortcutCase{"AltEnter", QKeyCombination(Qt::ALT, Qt::Key_Return), "B_Altera"},
                      ShortcutCase{"CtrlDel", QKeyCombination(Qt::CTRL, Qt::Key_Delete), "B_Exclui"},
                      ShortcutCase{"CtrlF", QKeyCombination(Qt::CTRL, Qt::Key_F), "B_Filtro"},
                      ShortcutCase{"CtrlP", QKeyCombination(Qt::CTRL, Qt::Key_P), "B_Print"},
                      ShortcutCase{"AltF4", QKeyCombination(Qt::ALT, Qt::Key_F4), "B_Sair"}),
    [](const ::testing::TestParamInfo<ShortcutCase>& param) { return param.param.name; });

TEST_F(EntryGrid5Test, ToolBarButtonsCarryTheDesignCaptionsAndHints) {
    EmpresasList list;
    const std::vector<std::array<const char*, 3>> buttons{
        {"B_Novo", "&Novo", "Cria um novo registro"},
        {"B_Altera", "&Altera", "Altera o registro corrente"},
        {"B_Exclui", "&Exclui", "Exclui o registro corrente"},
        {"B_Localiza", "&Localiza", "Localiza um registro"},
        {"B_Filtro", "&Filtro", "Filtra os dados"},
        {"B_Print", "&Imprime", "Imprime relatório de conferência"},
        {"B_Sair", "&Sair", "Fechar a janela"}};
    for (const auto& [name, caption, hint] : buttons) {
        auto* button = list.findChild<QToolButton*>(QLatin1String(name));
        // A missing button ends the test here, before the pointer is used in the checks below.
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->text(), QString::fromUtf8(caption)) << name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint)) << name;
        EXPECT_EQ(button->size(), QSize(65, 26)) << name;
    }
    // The window is never shown here, so isVisible would be false for every button. isHidden is
    // true only for a widget that is itself hidden, which is what this line has to tell apart.
    EXPECT_TRUE(list.B_Pesquisa_Principal->isHidden());
    EXPECT_EQ(list.MainTable->databaseName(), QStringLiteral("Data_Base"));
    EXPECT_TRUE(list.MainTable->cachedUpdates());
    EXPECT_EQ(list.MainTable->updateObject(), list.UPD_MainTable);
}

// The stored values for insert and delete, and the enabled states expected from them. QVariant is
// used so that a case can store NULL as well as a number.
struct RightsCase {
    const char* name;
    QVariant noInsert;
    QVariant noDelete;
    bool novo;
    bool exclui;
};

class EntryGrid5Rights : public EntryGrid5Test, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(EntryGrid5Rights, ButtonsFollowTheServersRights) {
    const RightsCase& c = GetParam();
    // The update value is fixed at 1, which denies changes. The test later expects NO_Update to be
    // true and yet B_Altera and Altera1 to be enabled, so this right alone must not disable them.
    setRights(QStringLiteral("VISITANTE"), c.noInsert, 1, c.noDelete);
    becomeUser(QStringLiteral("VISITANTE"));
    EmpresasList list;
    EXPECT_EQ(list.rights(), framework::UserRights::noneGranted()) << "no right is granted before it is read";
    // Showing the window is what reads the rights. The check before it and the ones after it
    // therefore see different values, and the user must already have been switched.
    showActive(&list);
    EXPECT_EQ(list.rights().NO_Insert, !c.novo);
    EXPECT_TRUE(list.rights().NO_Update);
    for (const char* name : {"B_Novo", "Novo1"})
        EXPECT_EQ(enabled(list, name), c.novo) << name;
    for (const char* name : {"B_Exclui", "Exclui1"})
        EXPECT_EQ(enabled(list, name), c.exclui) << name;
    for (const char* name :
         {"B_Altera", "Altera1", "B_Print", "Imprime1", "B_Localiza", "B_Filtro", "B_Sair"})
        EXPECT_TRUE(enabled(list, name)) << name;
}

// Only the value 1 denies a right: 0, 2 and NULL must all leave the button enabled. Code that
// treated any nonzero value as a denial would fail the case "Two".
INSTANTIATE_TEST_SUITE_P(Values, EntryGrid5Rights,
                         ::testing::Values(RightsCase{"Zero", 0, 0, true, true},
                                           RightsCase{"One", 1, 1, false, false},
                                           RightsCase{"Two", 2, 2, true, true},
                                           RightsCase{"Null", QVariant(), QVariant(), true, true}),
                         [](const ::testing::TestParamInfo<RightsCase>& param) { return param.param.name; });

TEST_F(EntryGrid5Test, DemoUsersRightsAreRead) {
    // The first pair is spelled out because the list's element type is deduced from it; the braces
    // after it then convert to that type.
    for (const auto& [user, noUpdate] :
         {std::pair{"KORVA", false}, {"CONSULTA", true}, {"VISITANTE", false}}) {
        becomeUser(QLatin1String(user));
        const framework::UserRights rights = framework::UserRights::read();
        EXPECT_EQ(rights, (framework::UserRights{false, noUpdate, false})) << user;
    }
}

TEST_F(EntryGrid5Test, AnEmptyListDisablesChangeDeleteAndPrintUntilARowIsPosted) {
    EmpresasList list(QStringLiteral("E.CODIGO_EMPRESA < 0"));
    showActive(&list);
    // The rights are not what blocks these commands, since no row matches the condition. Each
    // button is checked together with its menu item.
    for (const char* name : {"B_Altera", "Altera1", "B_Exclui", "Exclui1", "B_Print", "Imprime1"})
        EXPECT_FALSE(enabled(list, name)) << name;
    EXPECT_TRUE(enabled(list, "B_Novo"));
    // The window is neither shown again nor reopened, so the posted row by itself has to bring the
    // commands back.
    list.MainTable->append();
    list.MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(90);
    list.MainTable->post();
    for (const char* name : {"B_Altera", "Altera1", "B_Exclui", "Exclui1", "B_Print", "Imprime1"})
        EXPECT_TRUE(enabled(list, name)) << name;
}

TEST_F(EntryGrid5Test, AHiddenDeleteButtonKeepsItsStateAndItsItemFollows) {
    EmpresasList list(QStringLiteral("E.CODIGO_EMPRESA < 0"));
    // The button must be hidden before the window is shown, because the states are worked out on
    // showing. A hidden button is then left enabled although the list is empty, and Exclui1 copies
    // that state, while the visible B_Altera is disabled as usual.
    list.B_Exclui->hide();
    showActive(&list);
    EXPECT_TRUE(enabled(list, "B_Exclui"));
    EXPECT_TRUE(enabled(list, "Exclui1"));
    EXPECT_FALSE(enabled(list, "B_Altera"));
}

TEST_F(EntryGrid5Test, TitleClicksRewriteOneOrderingPartAndReopenInOrder) {
    EmpresasList list;
    showActive(&list);
    // Clicks the viewport, where a header view receives its mouse events, at a point five pixels
    // inside the column's left edge. The position is computed at each click, so it holds if the
    // columns move or change width.
    const auto clickTitle = [&](int column) {
        QHeaderView* header = list.grid->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() - 5);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    // The second pass clicks the same title again. It must replace the ordering and not add to it,
    // so the marker and the ORDER BY line are still counted once, and no direction appears because
    // this handler does not toggle.
    for (int i = 0; i < 2; ++i) {
        clickTitle(1);
        const QStringList sql = list.MainTable->statement().lines(db::Dialect::SQLite);
        EXPECT_EQ(sql.count(QStringLiteral("/* Clausula ORDER BY */")), 1);
        EXPECT_EQ(sql.count(QStringLiteral("/* Clausula WHERE */")), 1);
        EXPECT_EQ(
            std::count_if(sql.begin(), sql.end(),
                          [](const QString& line) { return line.startsWith(QLatin1String("ORDER BY ")); }),
            1);
        EXPECT_EQ(sql.last(), QStringLiteral("ORDER BY \"RAZAO_SOCIAL\""));
        EXPECT_EQ(list.MainTable->statement().lines(db::Dialect::Oracle), sql);
        EXPECT_TRUE(list.MainTable->isActive());
        // The rows themselves are compared too, since a rewritten statement alone would not show
        // that the query was opened again with it.
        EXPECT_EQ(list.codes(), serverOrder(QStringLiteral("RAZAO_SOCIAL")));
    }
}

TEST_F(EntryGrid5Test, ATextWithoutWhereMarkerGainsOneBeforeTheOrderingPart) {
    EmpresasList list;
    // Replaces the fixture's statement with a single line that has neither marker.
    list.MainTable->setSql(
        {QStringLiteral("SELECT E.CODIGO_EMPRESA, E.RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA E")});
    showActive(&list);
    list.CliqueTitulo(list.grid, 0);
    // mid(1) drops the SELECT line, so the remaining three must match exactly: the WHERE marker
    // with nothing under it, the ORDER BY marker and the ordering itself.
    EXPECT_EQ(list.MainTable->sql().mid(1), (QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                                         "ORDER BY \"CODIGO_EMPRESA\""}));
}

TEST_F(EntryGrid5Test, TableViewTitleClicksToggleTheDirection) {
    EmpresasList list;
    showActive(&list);
    // Calls the handler directly, without the header. The first call on a column sorts ascending
    // and the second turns it to descending, still under a single marker.
    list.CliqueTituloCxGrid(list.grid, 1);
    EXPECT_EQ(list.MainTable->sql().last(), QStringLiteral("ORDER BY \"RAZAO_SOCIAL\" ASC"));
    EXPECT_EQ(list.codes(), serverOrder(QStringLiteral("RAZAO_SOCIAL ASC")));
    list.CliqueTituloCxGrid(list.grid, 1);
    EXPECT_EQ(list.MainTable->sql().last(), QStringLiteral("ORDER BY \"RAZAO_SOCIAL\" DESC"));
    EXPECT_EQ(list.codes(), serverOrder(QStringLiteral("RAZAO_SOCIAL DESC")));
    EXPECT_EQ(list.MainTable->sql().count(QStringLiteral("/* Clausula ORDER BY */")), 1);
}

TEST_F(EntryGrid5Test, HeaderClicksOnATableViewToggleTheDirection) {
    EmpresasList list;
    // Removes the constructor's connection by naming the list as receiver and no particular slot.
    // If it stayed, one click would run both handlers and the plain ordering would interfere with
    // the toggled one.
    QObject::disconnect(list.grid, &grid::TableView::columnHeaderClicked, &list, nullptr);
    ui::connectGuarded(list.grid, &grid::TableView::columnHeaderClicked, &list,
                       [&list](int column) { list.CliqueTituloCxGrid(list.grid, column); });
    showActive(&list);
    const auto clickTitle = [&](int column) {
        QHeaderView* header = list.grid->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() - 5);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    struct Click {
        int column;
        const char* field;
        const char* direction;
    };
    // Four clicks on column 1 alternate between ASC and DESC. Column 0 then starts at ASC, and
    // going back to column 1 starts at ASC again, although that column was last sorted DESC: the
    // direction is not remembered per column.
    const Click clicks[] = {{1, "RAZAO_SOCIAL", "ASC"},   {1, "RAZAO_SOCIAL", "DESC"},
                            {1, "RAZAO_SOCIAL", "ASC"},   {1, "RAZAO_SOCIAL", "DESC"},
                            {0, "CODIGO_EMPRESA", "ASC"}, {1, "RAZAO_SOCIAL", "ASC"}};
    for (const Click& c : clicks) {
        clickTitle(c.column);
        const QString field = QLatin1String(c.field);
        const QString direction = QLatin1String(c.direction);
        EXPECT_EQ(list.MainTable->sql().last(), QStringLiteral("ORDER BY \"%1\" %2").arg(field, direction));
        EXPECT_EQ(list.codes(), serverOrder(field + QLatin1Char(' ') + direction)) << c.field << c.direction;
        // The header shows the order the rows are in.
        EXPECT_EQ(list.grid->columnSortOrder(c.column),
                  direction == QLatin1String("ASC") ? Qt::AscendingOrder : Qt::DescendingOrder);
        EXPECT_EQ(list.MainTable->sql().count(QStringLiteral("/* Clausula ORDER BY */")), 1);
    }
}

TEST_F(EntryGrid5Test, AFailedRightsQueryGrantsNothing) {
    ui::Application application;
    QStringList errors;
    application.setExceptionHandler(
        [&](QObject*, const std::exception& error) { errors << QString::fromUtf8(error.what()); });
    // Renaming the table makes the rights query fail when the window is shown, so this has to come
    // before showActive.
    exec(QStringLiteral("ALTER TABLE KORVA.USUARIO_DIREITO RENAME TO USUARIO_DIREITO_FORA"));
    EmpresasList list;
    showActive(&list);
    EXPECT_EQ(errors.size(), 1) << "the failure is reported";
    EXPECT_EQ(list.rights(), framework::UserRights::noneGranted());
    // Here the change command is disabled as well, unlike in the test where the rights are read
    // and only the update is denied. The commands that need no right stay usable below.
    for (const char* name : {"B_Novo", "Novo1", "B_Exclui", "Exclui1", "B_Altera", "Altera1"})
        EXPECT_FALSE(enabled(list, name)) << name;
    for (const char* name : {"B_Localiza", "B_Filtro", "B_Sair"})
        EXPECT_TRUE(enabled(list, name)) << name;
    // The delete shortcut does nothing either.
    list.edtBusca->setFocus();
    QTest::keyClick(list.edtBusca, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(list.clicks.isEmpty());
}

//! The accelerator letter of a caption ("E&xit" gives X), or nothing.
QChar acceleratorOf(const QString& caption) {
    // Looks at pairs of characters, so a single "&" at the end of the caption is never taken for a
    // marker. In "A&&B &C" the doubled sign is passed over and the result is C.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (caption.at(i + 1) != QLatin1Char('&'))
                return caption.at(i + 1).toUpper();
            // Steps over the second sign of "&&", which stands for a literal ampersand. Without
            // this, "&&N" would wrongly give N.
            ++i;
        }
    }
    // A null QChar, which the caller tests with isNull.
    return {};
}

TEST_F(EntryGrid5Test, EachCommandOfEachLanguageHasItsOwnAccelerator) {
    EmpresasList list;
    TF_DetailGrid5 detail;
    for (const int language : {ui::LanguageDispatcher::Portuguese, ui::LanguageDispatcher::Spanish,
                               ui::LanguageDispatcher::English}) {
        // Both windows were built before the loop, so this also relies on a language change giving
        // new captions to windows that already exist.
        ui::LanguageDispatcher::instance().setActiveLanguage(language);
        for (const QWidget* window : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&detail)}) {
            // A new map for each window and language, because letters only have to differ within
            // one window. The search below takes in hidden buttons too, so their letters must not
            // clash either.
            QMap<QChar, QString> used;
            for (const QToolButton* button : window->findChildren<QToolButton*>()) {
                const QChar letter = acceleratorOf(button->text());
                ASSERT_FALSE(letter.isNull()) << button->objectName().toStdString();
                EXPECT_FALSE(used.contains(letter))
                    << "language " << language << ": " << button->text().toStdString() << " and "
                    << used.value(letter).toStdString();
                used.insert(letter, button->text());
            }
        }
    }
}

TEST_F(EntryGrid5Test, InEnglishAltFFiltersAndAltIFinds) {
    EmpresasList list;
    showActive(&list);
    ui::LanguageDispatcher::instance().setActiveLanguage(ui::LanguageDispatcher::English);
    list.edtBusca->setFocus();
    // A button's accelerator clicks it with the short press animation, after the key. The filter
    // dialog it opens is cancelled.
    ModalWatcher watcher([](QWidget* modal) { modal->close(); });
    QTest::keyClick(list.edtBusca, Qt::Key_F, Qt::AltModifier);
    // The handler's name is noted only after the filter dialog has closed, so waiting for it
    // covers both the delayed click and the dialog.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list.clicks.isEmpty(); }, 2000));
    // Back in the list once the dialog has gone.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 2000));
    showActive(&list);
    list.edtBusca->setFocus();
    QTest::keyClick(list.edtBusca, Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.clicks.size() > 1; }, 2000));
    EXPECT_EQ(list.clicks, (QStringList{QStringLiteral("B_Filtro"), QStringLiteral("B_Localiza")}));
    EXPECT_EQ(watcher.answered(), QStringList{QStringLiteral("F_FiltroGlobal2")});
    EXPECT_TRUE(messages().empty());
}

// Without a registered filter builder (the framework alone, or after the module's release) the
// filter tells the user so in the active language and leaves the list and its kept criteria alone.
TEST_F(EntryGrid5Test, WithoutAFilterBuilderTheFilterIsToldUnavailableAndChangesNothing) {
    search::unregisterFilterDialog();
    EmpresasList list;
    showActive(&list);
    // Showing the window has opened the criteria, so a row can be added at once. It stands for
    // criteria kept from earlier filtering and must still be there after the three attempts.
    list.Q_Criterio_Filtro2->append();
    list.Q_Criterio_Filtro2->field(1).setValue(QStringLiteral("RAZAO_SOCIAL"));
    list.Q_Criterio_Filtro2->post();
    // Statement and row order are saved here and compared after the loop, so a change made in any
    // of the languages is noticed.
    const QStringList statement = list.MainTable->statement().lines(list.MainTable->dialect());
    const QStringList codes = list.codes();
    const std::pair<int, QString> cases[] = {
        {ui::LanguageDispatcher::Portuguese, QStringLiteral("O filtro não está disponível nesta janela.")},
        {ui::LanguageDispatcher::Spanish, QStringLiteral("El filtro no está disponible en esta ventana.")},
        {ui::LanguageDispatcher::English, QStringLiteral("The filter is not available in this window.")},
    };
    for (const auto& [language, notice] : cases) {
        ui::LanguageDispatcher::instance().setActiveLanguage(language);
        // Drops the previous pass's notice, so that exactly one message is expected each time and
        // messages()[0] is the current one.
        ui::MessageService::instance().clearRecorded();
        ui::MessageService::instance().script({1});
        ModalWatcher watcher([](QWidget* modal) { modal->close(); });
        list.Filtro1->trigger();
        ASSERT_EQ(messages().size(), 1u) << language;
        EXPECT_EQ(messages()[0].kind, ui::MessageKind::Information);
        EXPECT_EQ(messages()[0].text, notice);
        EXPECT_TRUE(watcher.answered().isEmpty()) << "no dialog opens";
    }
    EXPECT_EQ(list.MainTable->statement().lines(list.MainTable->dialect()), statement);
    EXPECT_EQ(list.codes(), codes);
    ASSERT_EQ(list.Q_Criterio_Filtro2->recordCount(), 1);
    EXPECT_EQ(list.Q_Criterio_Filtro2->valueAt(0, 1).toString(), QStringLiteral("RAZAO_SOCIAL"));
}

TEST_F(EntryGrid5Test, CopiaRegistrosReplacesTheTargetRowsFieldByPosition) {
    EmpresasList source;
    EmpresasList target;
    db::Query& from = *source.Q_Criterio_Filtro2;
    db::Query& to = *target.Q_Criterio_Filtro2;
    // Neither window is shown in this test, so nothing has opened the criteria and both queries
    // are opened by hand.
    from.open();
    const std::vector<QStringList> rows{{"", "CODIGO_EMPRESA", "=", "1", ""},
                                        {"E", "RAZAO_SOCIAL", "entre", "A", "M"}};
    for (const QStringList& row : rows) {
        from.append();
        for (int i = 0; i < 5; ++i)
            from.field(i).setValue(row.at(i));
        from.post();
    }
    to.open();
    // Gives the target an old row. Two records are expected after the copy, not three, and field 1
    // of the first must change from ANTIGO to CODIGO_EMPRESA, which proves replacement instead of
    // appending.
    to.append();
    to.field(1).setValue(QStringLiteral("ANTIGO"));
    to.post();
    TF_EntryGrid5::CopiaRegistros(from, to);
    ASSERT_EQ(to.recordCount(), 2);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(to.valueAt(row, i).toString(), rows[static_cast<size_t>(row)].at(i)) << row << "," << i;
    // The target's fields must keep their kind, as the copy is about values only.
    EXPECT_EQ(to.fieldByName(QStringLiteral("VALOR2")).kind(), db::FieldKind::Text);
}

TEST_F(EntryGrid5Test, ClosingForgetsTheCriteriaAndShowingOpensThemEmpty) {
    EmpresasList list;
    showActive(&list);
    ASSERT_TRUE(list.Q_Criterio_Filtro2->isActive());
    EXPECT_TRUE(list.Q_Criterio_Filtro2->isEmpty());
    // Uses the exit button, so the whole way from click to closed window is covered. The criteria
    // must end up closed, not merely emptied.
    list.B_Sair->click();
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(list.Q_Criterio_Filtro2->isActive());
}

TEST_F(EntryGrid5Test, PrintNeedsAGridAndPreviewsTheListingOfTheRegisteredGrid) {
    EmpresasList list;
    showActive(&list);
    {
        // This watcher lives only inside the block, so it is gone before the second one starts and
        // cannot close the preview first.
        ModalWatcher watcher([](QWidget* modal) { modal->close(); });
        list.B_Print->click(); // no grid registered: nothing happens
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(watcher.answered().isEmpty());
    }

    list.cxGridTV = list.grid;
    QString title;
    int pages = 0;
    // Title and page count are copied out while the preview is still open, since they cannot be
    // read after it closes. Any other dialog is just closed; pages then stays 0 and the checks
    // below fail without the test hanging.
    ModalWatcher preview([&](QWidget* modal) {
        if (auto* window = qobject_cast<report::ReportPreview*>(modal)) {
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Visualização"));
            EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
            pages = window->model().pageCount();
            // The page count is checked before page 0 is asked for, and the label before its text
            // is read, so an empty report fails the comparison and does not crash.
            if (pages > 0 && window->model().page(0).textOf(QStringLiteral("QRLabel1")))
                title = window->model().page(0).textOf(QStringLiteral("QRLabel1"))->text;
        }
        modal->close();
    });
    list.B_Print->click();
    EXPECT_EQ(preview.answered(), QStringList{QStringLiteral("Visualizacao")});
    EXPECT_EQ(title, QStringLiteral("Listagem Empresas"));
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(messages().empty());
}

TEST_F(EntryGrid5Test, EnterThatReachesTheWindowMovesToTheNextControl) {
    EmpresasList list;
    showActive(&list);
    list.edtBusca->setFocus();
    QTest::keyClick(list.edtBusca, Qt::Key_Return);
    // Return in a single-line edit must act like Tab here. The expected control is the next one in
    // tab order, set by the order of creation in the list's constructor.
    EXPECT_EQ(QApplication::focusWidget(), list.edtOutro);
}

TEST_F(EntryGrid5Test, SpanishTextsAndListingTitle) {
    EmpresasList list;
    ui::LanguageDispatcher::instance().setActiveLanguage(ui::LanguageDispatcher::Spanish);
    EXPECT_EQ(list.B_Novo->text(), QStringLiteral("&Nuevo"));
    EXPECT_EQ(list.Sair1->text(), QStringLiteral("&Salir"));
    // The listing title joins a translated word with the window title "Empresas". The same list
    // gives both forms, so the title has to be built from the language active at each call.
    EXPECT_EQ(list.TituloListagem(), QStringLiteral("Listado Empresas"));
    ui::LanguageDispatcher::instance().setActiveLanguage(ui::LanguageDispatcher::Portuguese);
    EXPECT_EQ(list.TituloListagem(), QStringLiteral("Listagem Empresas"));
}

} // namespace
} // namespace korva::test
