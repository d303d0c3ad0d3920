#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/grid/GridExportCommand.h"
#include "platform/grid/QueryGrid.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageService.h"
#include "server/ServerClock.h"
#include "tests/support/KeptLanguage.h"
#include "tests/support/ModalWatcher.h"
#include "tests/support/StandInFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <functional>

using korva::ui::LanguageDispatcher;
using korva::ui::MessageService;

// The module as the host sees it: the library loaded from disk and its three entry points.
class ModuleTest : public korva::test::StandInFixture {
protected:
    using DBSyncFn = void (*)(void*, void*, void*);
    using ExFn = void (*)(void*, unsigned char);
    using LibExitFn = void (*)();

    void SetUp() override {
        StandInFixture::SetUp();
        load();
    }
    void TearDown() override {
        unload();
        MessageService::instance().reset();
        StandInFixture::TearDown();
    }

    void load() {
        m_library.setFileName(QStringLiteral(KORVA_MODULE_PATH));
        ASSERT_TRUE(m_library.load()) << m_library.errorString().toStdString();
        m_dbSync = reinterpret_cast<DBSyncFn>(m_library.resolve("DBSync"));
        m_ex = reinterpret_cast<ExFn>(m_library.resolve("Ex_F_ApuracaoCusteio"));
        m_libExit = reinterpret_cast<LibExitFn>(m_library.resolve("LibExit"));
        ASSERT_TRUE(m_dbSync && m_ex && m_libExit);
    }
    void unload() {
        if (!m_library.isLoaded())
            return;
        m_libExit();
        m_library.unload();
    }
    void sessionRow(const QString& name, const QString& value, int order) {
        exec(QStringLiteral("INSERT INTO TEMP.KORVA_SESSION VALUES (?, ?, ?)"), {name, value, order});
    }
    void dbSync() { m_dbSync(nullptr, m_connection.get(), nullptr); }
    //! The text of the error a call raises; "no error" when it raises none.
    static std::string errorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "no error";
    }

    //! The top-level window of that name, the last one found; null when there is none.
    static QWidget* topLevelNamed(const QString& name) {
        QWidget* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name)
                found = w;
        }
        return found;
    }

    static std::vector<QDialog*> costingWindows() {
        std::vector<QDialog*> found;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("F_ApuracaoCusteio"))
                found.push_back(qobject_cast<QDialog*>(w));
        }
        return found;
    }

    //! DBSync takes the session's language over; the tests after this one get theirs back.
    const korva::test::KeptLanguage m_language;
    QLibrary m_library;
    DBSyncFn m_dbSync = nullptr;
    ExFn m_ex = nullptr;
    LibExitFn m_libExit = nullptr;
};

TEST_F(ModuleTest, DBSyncTakesOverTheSessionRowsAndTheLanguage) {
    sessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 2);
    sessionRow(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("1"), 1);
    dbSync();
    EXPECT_EQ(LanguageDispatcher::instance().activeLanguage(), LanguageDispatcher::English);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TEMP.KORVA_SESSION")).toInt(), 0);
    const korva::db::Database* dataBase = korva::db::Database::find(QStringLiteral("data_base"));
    ASSERT_NE(dataBase, nullptr);
    EXPECT_EQ(dataBase->params(),
              (QStringList{QStringLiteral("DEFAULT COMPANY=1"), QStringLiteral("LANGUAGE=3")}));
    EXPECT_EQ(dataBase->connection(), m_connection.get());

    // A second DBSync without rows: empty list, Portuguese.
    dbSync();
    EXPECT_TRUE(korva::db::Database::find(QStringLiteral("Data_Base"))->params().isEmpty());
    EXPECT_EQ(LanguageDispatcher::instance().activeLanguage(), LanguageDispatcher::Portuguese);
}

TEST_F(ModuleTest, LanguageValuesOutsideOneToThreeArePortuguese) {
    const std::pair<QString, int> cases[] = {{"2", 2}, {"3", 3}, {"1", 1},  {"", 1},
                                             {"x", 1}, {"4", 1}, {"2.5", 1}};
    for (const auto& [value, expected] : cases) {
        LanguageDispatcher::instance().setActiveLanguage(LanguageDispatcher::Spanish);
        sessionRow(QStringLiteral("*BDE*LANGUAGE"), value, 1);
        dbSync();
        EXPECT_EQ(LanguageDispatcher::instance().activeLanguage(), expected) << value.toStdString();
    }
}

TEST_F(ModuleTest, ASecondDBSyncClosesTheOpenDataSets) {
    dbSync();
    korva::db::Query q;
    q.setSql({QStringLiteral("SELECT DUMMY FROM DUAL")});
    q.open();
    dbSync();
    EXPECT_FALSE(q.isActive());
}

TEST_F(ModuleTest, ModelessCallsGiveOneWindowEach) {
    dbSync();
    // Days of clock skew do not matter to a modeless call.
    korva::server::setClockOffset(korva::server::handleOf(connection()), 5 * 86400);
    m_ex(nullptr, 0);
    m_ex(nullptr, 0);
    const auto windows = costingWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_TRUE(windows[0]->isVisible() && windows[1]->isVisible());
    EXPECT_FALSE(windows[0]->isModal());
    // Closing hides; the windows go when the library is unloaded.
    windows[0]->close();
    EXPECT_EQ(costingWindows().size(), 2u);
    unload();
    EXPECT_TRUE(costingWindows().empty());
}

// What the process has mapped of a library, by a part of its file name.
static bool mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Opening the costing window loads no library that only a workbook export needs: libxlsxwriter
// and what it pulls in (libcrypto, minizip) come with the XLSX writer's own library, which the
// first XLSX export loads; the export then writes the workbook.
TEST_F(ModuleTest, TheWorkbookLibrariesLoadOnTheFirstXlsxExportNotAtTheStart) {
    dbSync();
    m_ex(nullptr, 0);
    const auto windows = costingWindows();
    ASSERT_EQ(windows.size(), 1u);
    for (const char* library : {"libkorva_xlsx.so", "libxlsxwriter.so", "libcrypto.so", "libminizip.so"})
        EXPECT_FALSE(mapped(library)) << library;

    auto* grid = windows.front()->findChild<korva::grid::QueryGrid*>();
    ASSERT_NE(grid, nullptr);
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("periodos.xlsx"));
    grid->exportCommand()->exportTo(file);
    EXPECT_GT(QFileInfo(file).size(), 0);
    EXPECT_TRUE(mapped("libkorva_xlsx.so"));
    EXPECT_TRUE(mapped("libxlsxwriter.so"));
}

// Opening the costing window loads no library that only a trend chart needs: Qt Charts and the
// Qt OpenGL libraries it pulls in come with the trend window's own library, beside the module.
TEST_F(ModuleTest, TheChartLibrariesLoadWithTheTrendLibraryNotAtTheStart) {
    dbSync();
    m_ex(nullptr, 0);
    ASSERT_EQ(costingWindows().size(), 1u);
    for (const char* library : {"libkorva_trend.so", "libQt6Charts.so", "libQt6OpenGL.so"})
        EXPECT_FALSE(mapped(library)) << library;

    // The trend library lies beside the module and offers the entry the costing windows look up.
    QLibrary trend(QFileInfo(QStringLiteral(KORVA_MODULE_PATH))
                       .absoluteDir()
                       .filePath(QStringLiteral("libkorva_trend.so")));
    ASSERT_TRUE(trend.load()) << trend.errorString().toStdString();
    EXPECT_NE(trend.resolve("korva_exec_trend_window"), nullptr);
    for (const char* library : {"libkorva_trend.so", "libQt6Charts.so", "libQt6OpenGL.so"})
        EXPECT_TRUE(mapped(library)) << library;
}

TEST_F(ModuleTest, AModalCallChecksTheServerClockAtThreeHours) {
    dbSync();
    struct Case {
        qint64 offset;
        bool opens;
    };
    const Case cases[] = {{3 * 3600, true}, {3 * 3600 + 1, false}, {-3 * 3600, true}, {-3 * 3600 - 1, false}};
    for (const Case& c : cases) {
        korva::server::setClockOffset(korva::server::handleOf(connection()), c.offset);
        MessageService::instance().reset();
        if (!c.opens)
            MessageService::instance().script({1});
        bool shown = false;
        // The window compares the clocks in whole seconds, reading the server's first: a second that
        // ends between the two reads would tip a difference of exactly three hours. The call starts
        // early in a second, so that both reads fall in the same one.
        while (QTime::currentTime().msec() > 200)
            QThread::msleep(10);
        {
            const korva::test::ModalWatcher watcher([&](QWidget* modal) {
                shown = modal->objectName() == QLatin1String("F_ApuracaoCusteio");
                modal->close();
            });
            m_ex(nullptr, 1);
        }
        EXPECT_EQ(shown, c.opens) << c.offset;
        if (!c.opens) {
            ASSERT_EQ(MessageService::instance().recorded().size(), 1u);
            EXPECT_EQ(MessageService::instance().recorded()[0].text,
                      QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
            EXPECT_EQ(MessageService::instance().recorded()[0].kind, korva::ui::MessageKind::Warning);
        }
        // The modal window is destroyed in both outcomes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(costingWindows().empty()) << c.offset;
    }
}

TEST_F(ModuleTest, LibExitReleasesTheDataModuleAndTheLibraryLoadsAgain) {
    dbSync();
    m_ex(nullptr, 0);
    m_libExit();
    EXPECT_EQ(korva::db::Database::find(QStringLiteral("Data_Base")), nullptr);
    // The host's session stays open.
    EXPECT_TRUE(m_connection->isOpen());
    m_library.unload();
    for (int round = 0; round < 2; ++round) {
        load();
        sessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
        dbSync();
        EXPECT_EQ(LanguageDispatcher::instance().activeLanguage(), 2);
        m_ex(nullptr, 0);
        EXPECT_EQ(costingWindows().size(), 1u);
        unload();
        EXPECT_TRUE(costingWindows().empty());
    }
}

TEST_F(ModuleTest, AnErrorInAHandlerReachesTheErrorDialogAfterDBSync) {
    dbSync();
    QString shown;
    bool afterError = false;
    {
        const korva::test::ModalWatcher watcher([&](QWidget* modal) {
            if (auto* memo = modal->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                shown = modal->objectName() + QLatin1Char(':') + memo->toPlainText();
            modal->close();
        });
        korva::ui::guarded(nullptr,
                           [] { throw korva::db::DatabaseError(QStringLiteral("ORA-20003: Apuração 1")); });
        afterError = true;
    }
    EXPECT_TRUE(afterError);
    EXPECT_TRUE(shown.startsWith(QLatin1String("F_Erro:"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("desfaça a apuração"))) << shown.toStdString();
}

TEST_F(ModuleTest, LibExitFreesTheErrorDialogBeforeTheDataModule) {
    dbSync();
    QWidget* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("F_Erro"))
            dialog = w;
    }
    ASSERT_NE(dialog, nullptr);
    bool dataModuleAliveWhenDialogWent = false;
    QObject::connect(dialog, &QObject::destroyed, [&] {
        dataModuleAliveWhenDialogWent = korva::db::Database::find(QStringLiteral("Data_Base")) != nullptr;
    });
    m_libExit();
    EXPECT_TRUE(dataModuleAliveWhenDialogWent);
    EXPECT_EQ(korva::db::Database::find(QStringLiteral("Data_Base")), nullptr);
}

// Qt ends an application when its last primary window closes. The list window must be one, so that
// closing the error dialog over it leaves a host with Qt's default rule running.
TEST_F(ModuleTest, ClosingTheErrorDialogOverTheListDoesNotEndTheApplication) {
    ASSERT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    dbSync();
    m_ex(nullptr, 0);
    ASSERT_EQ(costingWindows().size(), 1u);
    QDialog* const list = costingWindows().front();
    bool lastWindowClosed = false;
    const QMetaObject::Connection watch =
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [&] { lastWindowClosed = true; });
    QStringList answered;
    QTimer::singleShot(0, [&] {
        {
            const korva::test::ModalWatcher watcher([](QWidget* modal) { modal->close(); });
            korva::ui::guarded(
                list, [] { throw korva::db::DatabaseError(QStringLiteral("ORA-20003: Apuração 1")); });
            answered = watcher.answered();
        }
        // Whatever the closing posted (Qt's quit included) runs before this exit.
        QTimer::singleShot(0, [] { QApplication::exit(7); });
    });
    const int code = QApplication::exec();
    QObject::disconnect(watch);
    EXPECT_EQ(answered, QStringList{QStringLiteral("F_Erro")});
    EXPECT_FALSE(lastWindowClosed);
    EXPECT_EQ(code, 7);
    EXPECT_TRUE(list->isVisible());
}

// After LibExit only unloading is allowed: the entry points say so instead of crashing.
TEST_F(ModuleTest, EntryPointsAfterLibExitRaiseAClearError) {
    dbSync();
    m_libExit();
    const std::string sync = errorOf([&] { dbSync(); });
    EXPECT_NE(sync.find("DBSync: the module was released by LibExit"), std::string::npos) << sync;
    const std::string ex = errorOf([&] { m_ex(nullptr, 0); });
    EXPECT_NE(ex.find("Ex_F_ApuracaoCusteio: the module was released by LibExit"), std::string::npos) << ex;
    EXPECT_TRUE(costingWindows().empty());
    // A second LibExit changes nothing.
    m_libExit();
}

// A process that already has the module's application object (another copy of the library, or a
// host of the same toolkit) cannot start the module a second time; loading must not end the
// process, and the entry points say why.
TEST_F(ModuleTest, ALoadBesideAnotherApplicationObjectRaisesAClearError) {
    unload();
    {
        const korva::ui::Application other;
        load();
        const std::string message = errorOf([&] { dbSync(); });
        EXPECT_NE(message.find("the costing module could not start"), std::string::npos) << message;
        EXPECT_NE(message.find("already has an application object"), std::string::npos) << message;
        EXPECT_TRUE(costingWindows().empty());
        unload();
    }
    // Without the other object the library starts again.
    load();
    dbSync();
    m_ex(nullptr, 0);
    EXPECT_EQ(costingWindows().size(), 1u);
}

TEST_F(ModuleTest, TheSharedSearchDialogsLiveHiddenFromLoadAndGoFirstAtLibExit) {
    dbSync();
    const QStringList names{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                            "F_PesquisaGlobal5Report", "F_Erro"};
    // Each dialog goes while the data module its handlers may still reach is there.
    QStringList destroyedBeforeTheDataModule;
    for (const QString& name : names) {
        QWidget* const found = topLevelNamed(name);
        ASSERT_NE(found, nullptr) << name.toStdString();
        EXPECT_FALSE(found->isVisible()) << name.toStdString();
        QObject::connect(found, &QObject::destroyed, [&destroyedBeforeTheDataModule, name] {
            if (korva::db::Database::find(QStringLiteral("Data_Base")))
                destroyedBeforeTheDataModule << name;
        });
    }
    m_libExit();
    EXPECT_EQ(korva::db::Database::find(QStringLiteral("Data_Base")), nullptr);
    destroyedBeforeTheDataModule.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(destroyedBeforeTheDataModule.join(QLatin1Char(' ')).toStdString(),
              expected.join(QLatin1Char(' ')).toStdString());
}

// The shared dialogs exist from load, but a start that shows the costing list builds none of their
// controls; LibExit releases them in its order, searches first, the error dialog last.
TEST_F(ModuleTest, TheSharedDialogsBuildTheirControlsOnFirstUseAndGoInLibExitsOrder) {
    dbSync();
    m_ex(nullptr, 0);
    ASSERT_EQ(costingWindows().size(), 1u);
    const QStringList names{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                            "F_PesquisaGlobal5Report", "F_Erro"};
    QStringList destroyed;
    for (const QString& name : names) {
        QWidget* const found = topLevelNamed(name);
        ASSERT_NE(found, nullptr) << name.toStdString();
        EXPECT_TRUE(found->findChildren<QWidget*>().isEmpty()) << name.toStdString() << " built its controls";
        QObject::connect(found, &QObject::destroyed, [&destroyed, name] { destroyed << name; });
    }
    m_libExit();
    EXPECT_EQ(destroyed.join(QLatin1Char(' ')).toStdString(), names.join(QLatin1Char(' ')).toStdString());
}

// Qt's own buttons and dialogs speak the session's language from DBSync, and the host's
// application has Qt's English texts back after LibExit.
TEST_F(ModuleTest, QtsOwnTextsFollowTheSessionLanguageUntilLibExit) {
    const auto yesButton = [] {
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        return QStringList{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                           box.button(QMessageBox::Cancel)->text()};
    };
    const QStringList english = yesButton();
    ASSERT_EQ(english,
              (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("Cancel")}));
    struct Case {
        const char* language;
        QStringList buttons;
    };
    const Case cases[] = {
        {"1", {QStringLiteral("&Sim"), QStringLiteral("&Não"), QStringLiteral("Cancelar")}},
        {"2", {QStringLiteral("&Sí"), QStringLiteral("&No"), QStringLiteral("Cancelar")}},
        {"3", english},
    };
    for (const Case& c : cases) {
        exec(QStringLiteral("DELETE FROM TEMP.KORVA_SESSION"));
        sessionRow(QStringLiteral("*BDE*LANGUAGE"), QString::fromLatin1(c.language), 1);
        dbSync();
        EXPECT_EQ(yesButton(), c.buttons) << c.language;
        if (const QString shots = qEnvironmentVariable("KORVA_SCREENSHOTS"); !shots.isEmpty()) {
            QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmação"),
                            QStringLiteral("Deseja excluir registro?"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.show();
            QApplication::processEvents();
            box.grab().save(QStringLiteral("%1/pergunta-%2.png").arg(shots, QString::fromLatin1(c.language)));
        }
        unload();
        EXPECT_EQ(yesButton(), english) << "after LibExit, language " << c.language;
        load();
    }
}
