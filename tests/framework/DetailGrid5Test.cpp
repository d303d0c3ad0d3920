/*
 * Drives a record editor window as a user would, with keys and clicks, and checks what reaches the
 * company table, the state the query is left in and the questions shown. A small editor derived
 * from the framework window supplies the fields and counts its shows and field exits. Where a
 * window is opened, whileOpen takes two callbacks: the last one opens the record and the other
 * acts while the window is up. Answers to message boxes are queued before the step that raises
 * them. Changes sit in the query's cache until a save applies them in a transaction, so tests look
 * at the query, the table and the transaction separately.
 */
#include "FrameworkFixture.h"

#include <QAction>
#include <QVBoxLayout>

namespace korva::test {
namespace {

//! A company editor: code and name edits bound to the handed-over query, a speed button and a
//! data grid of its own, and an exit handler on the name that rejects "REJEITA".
class EmpresaDetalhe : public TF_DetailGrid5 {
public:
    EmpresaDetalhe() {
        setWindowTitle(QStringLiteral("Empresa"));
        btnExtra = toolBar().addSpeedButton(QStringLiteral("btnExtra"), QStringLiteral("E&xtra"), {});
        auto* content = new QWidget(this);
        auto* layout = new QVBoxLayout(content);
        // The edits get a function that reads MainTable when it is called, not the pointer itself,
        // because the query is handed over after construction.
        const auto query = [this] { return MainTable.data(); };
        edtCodigo = boundEdit(content, QStringLiteral("edtCodigo"), query, QStringLiteral("CODIGO_EMPRESA"));
        edtRazaoSocial =
            boundEdit(content, QStringLiteral("edtRazaoSocial"), query, QStringLiteral("RAZAO_SOCIAL"));
        grdExtra = new grid::TableView(content);
        grdExtra->setObjectName(QStringLiteral("grdExtra"));
        // A single known trigger lets the lock test see both that grid editing was switched off
        // and that this very setting came back.
        grdExtra->setEditTriggers(QAbstractItemView::DoubleClicked);
        layout->addWidget(edtCodigo);
        layout->addWidget(edtRazaoSocial);
        layout->addWidget(grdExtra);
        windowLayout()->addWidget(content);
        // The counter goes up before the check, so a rejected exit counts as well. The exception
        // is what stops a save that runs this handler.
        bindExitHandler(edtRazaoSocial, [this](QObject*) {
            ++exits;
            if (edtRazaoSocial->text() == QLatin1String("REJEITA"))
                throw db::DatabaseError(QStringLiteral("Razão social rejeitada"));
        });
        edtCodigo->setFocus(); // the window's first field
    }

    // Runs at the first showing and again when save-and-new starts another record, so the edits
    // are refilled from the current row and come up blank for a new one.
    void FormShow(QObject* sender) override {
        TF_DetailGrid5::FormShow(sender);
        ++shows;
        edtCodigo->setText(MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asString());
        edtRazaoSocial->setText(MainTable->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString());
    }

    //! Types into an edit as the user does.
    static void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        // Typing replaces the selected text, but an empty string would send no key at all and
        // leave the old text, so clearing needs the Delete key.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    QToolButton* btnExtra;
    QLineEdit* edtCodigo;
    QLineEdit* edtRazaoSocial;
    grid::TableView* grdExtra;
    int shows = 0;
    int exits = 0;
};

class DetailGrid5Test : public FrameworkFixture {
protected:
    // Company 99 is the row the tests change and delete. Company 1 is expected to exist already;
    // its code serves as the duplicate key.
    void SetUp() override {
        FrameworkFixture::SetUp();
        exec(QStringLiteral(
            "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (99, 'NOVENTA E NOVE')"));
    }
    bool inTransaction() { return m_dataBase->connection()->inTransaction(); }
    // Looks for a tool button first and for a menu action second, so tests can mix names such as
    // B_Grava and Grava1 in one list. The name has to belong to one of the two.
    static bool enabled(const QWidget& window, const char* name) {
        if (auto* button = window.findChild<QToolButton*>(QLatin1String(name)))
            return button->isEnabled();
        return window.findChild<QAction*>(QLatin1String(name))->isEnabled();
    }
    // The editor works on the query's current row, so this comes before a record is changed,
    // viewed or deleted.
    void locateEmpresa(int codigo) {
        ASSERT_TRUE(empresas().locate(QStringLiteral("CODIGO_EMPRESA"), codigo));
    }
};

TEST_F(DetailGrid5Test, SaveWritesTheNewRecordAndCloses) {
    EmpresaDetalhe detail;
    const int before = empresaCount();
    whileOpen(
        &detail,
        [&] {
            EXPECT_EQ(empresas().state(), db::Query::State::Insert);
            EXPECT_EQ(QApplication::focusWidget(), detail.edtCodigo) << "the first field has the focus";
            EmpresaDetalhe::type(detail.edtCodigo, QStringLiteral("50"));
            EmpresaDetalhe::type(detail.edtRazaoSocial, QStringLiteral("CINQUENTA"));
            // A shortcut leaves the focus in the edit, so no focus change runs the exit handler;
            // the save has to run it. The count of 1 checked at the end also shows that closing
            // did not run it again.
            QTest::keyClick(detail.edtRazaoSocial, Qt::Key_S, Qt::ControlModifier); // Grava1
            EXPECT_FALSE(detail.isVisible());
        },
        [&] { detail.NovoRegistro(empresas()); });
    EXPECT_EQ(empresaCount(), before + 1);
    EXPECT_EQ(razaoSocial(50), QStringLiteral("CINQUENTA"));
    // A finished save leaves nothing half done: the row is posted, the cached change is applied
    // and the transaction is over.
    EXPECT_EQ(empresas().state(), db::Query::State::Browse);
    EXPECT_FALSE(empresas().updatesPending());
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(detail.exits, 1) << "the focused edit's exit handler ran once before the save";
}

TEST_F(DetailGrid5Test, SaveAndNewStartsAnotherRecordShownAsAtFirst) {
    EmpresaDetalhe detail;
    whileOpen(
        &detail,
        [&] {
            EmpresaDetalhe::type(detail.edtCodigo, QStringLiteral("51"));
            EmpresaDetalhe::type(detail.edtRazaoSocial, QStringLiteral("CINQUENTA E UM"));
            // The first record is stored and the window stays open on a second, blank one, which
            // is why the show count reaches 2.
            QTest::keyClick(detail.edtRazaoSocial, Qt::Key_Insert); // Novo1
            EXPECT_TRUE(detail.isVisible());
            EXPECT_EQ(empresas().state(), db::Query::State::Insert);
            EXPECT_EQ(detail.shows, 2);
            EXPECT_TRUE(detail.edtCodigo->text().isEmpty());
            QTest::keyClick(detail.edtCodigo, Qt::Key_Escape); // nothing typed: closes without asking
        },
        [&] { detail.NovoRegistro(empresas()); });
    EXPECT_EQ(razaoSocial(51), QStringLiteral("CINQUENTA E UM"));
    EXPECT_FALSE(empresas().updatesPending());
    // Searches for a row with a null code, which is what the second record would have left in the
    // query.
    EXPECT_FALSE(empresas().locate(QStringLiteral("CODIGO_EMPRESA"), QVariant()))
        << "the blank row was cancelled";
}

// The code is kept as text because it is typed into the edit, and an empty name makes the server
// refuse the null.
struct RejectedCase {
    const char* name;
    const char* codigo;
    const char* razao;
};

class DetailGrid5Rejected : public DetailGrid5Test, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(DetailGrid5Rejected, ARejectedSaveKeepsTheInputAndCanBeCorrected) {
    const RejectedCase& c = GetParam();
    EmpresaDetalhe detail;
    const int before = empresaCount();
    ui::MessageService::instance().script({1}); // the server's error
    whileOpen(
        &detail,
        [&] {
            EmpresaDetalhe::type(detail.edtCodigo, QString::fromUtf8(c.codigo));
            EmpresaDetalhe::type(detail.edtRazaoSocial, QString::fromUtf8(c.razao));
            detail.B_Grava->click();
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messages()[0].kind, ui::MessageKind::Error);
            EXPECT_TRUE(detail.isVisible());
            // The row was already posted to the cache when the server refused it, so the
            // correction goes on in Edit state, not Insert.
            EXPECT_EQ(empresas().state(), db::Query::State::Edit);
            EXPECT_EQ(empresas().fieldByName(QStringLiteral("CODIGO_EMPRESA")).asString(),
                      QString::fromUtf8(c.codigo));
            EXPECT_TRUE(empresas().updatesPending());
            // The failed save ends its transaction and stores nothing, while the cache above still
            // holds the typed record.
            EXPECT_FALSE(inTransaction());
            EXPECT_EQ(empresaCount(), before);
            EmpresaDetalhe::type(detail.edtCodigo, QStringLiteral("52"));
            EmpresaDetalhe::type(detail.edtRazaoSocial, QStringLiteral("CORRIGIDA"));
            detail.B_Grava->click();
            EXPECT_FALSE(detail.isVisible());
        },
        [&] { detail.NovoRegistro(empresas()); });
    // One row more, not two: the correction changes the cached row that was refused, so company 52
    // is the single insert.
    EXPECT_EQ(empresaCount(), before + 1);
    EXPECT_EQ(razaoSocial(52), QStringLiteral("CORRIGIDA"));
    EXPECT_FALSE(empresas().updatesPending());
    EXPECT_EQ(empresas().state(), db::Query::State::Browse);
}

// Each case breaks one rule: the first reuses an existing code with a valid name, the second has a
// free code and no name.
INSTANTIATE_TEST_SUITE_P(Server, DetailGrid5Rejected,
                         ::testing::Values(RejectedCase{"DuplicateKey", "1", "REPETIDA"},
                                           RejectedCase{"NotNull", "53", ""}),
                         [](const ::testing::TestParamInfo<RejectedCase>& param) {
                             return param.param.name;
                         });

TEST_F(DetailGrid5Test, ASaveJoinsATransactionInProgressAndCommitsIt) {
    EmpresaDetalhe detail;
    // The update of company 99 belongs to this open transaction. It becomes visible elsewhere when
    // the save commits that same transaction, which is what the test looks for.
    m_dataBase->connection()->startTransaction();
    exec(QStringLiteral("UPDATE KORVA_FIS.EMPRESA SET RAZAO_SOCIAL = 'ANTES' WHERE CODIGO_EMPRESA = 99"));
    locateEmpresa(1);
    // The save is called without opening the window, so the query is handed over by hand.
    detail.MainTable = &empresas();
    empresas().edit();
    empresas().fieldByName(QStringLiteral("RAZAO_SOCIAL")).setValue(QStringLiteral("DEPOIS"));
    detail.Grava();
    EXPECT_FALSE(inTransaction());
    // A separate session shows what was committed, not what this session sees of its own changes.
    auto other = openAnotherSession();
    EXPECT_EQ(scalar(*other,
                     QStringLiteral("SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 99")),
              QStringLiteral("ANTES"));
    EXPECT_EQ(
        scalar(*other, QStringLiteral("SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")),
        QStringLiteral("DEPOIS"));
}

// The answer is the result code of the pressed button: 6 for Yes, 7 for No, 2 for Cancel. The
// stored text is the name expected in the table at the end.
struct ClosingCase {
    const char* name;
    int answer;
    bool staysOpen;
    const char* stored;
};

class DetailGrid5Closing : public DetailGrid5Test, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(DetailGrid5Closing, ClosingWithChangesAsksToSave) {
    const ClosingCase& c = GetParam();
    EmpresaDetalhe detail;
    locateEmpresa(99);
    ui::MessageService::instance().script({c.answer});
    whileOpen(
        &detail,
        [&] {
            EmpresaDetalhe::type(detail.edtRazaoSocial, QStringLiteral("ALTERADA"));
            detail.B_Sair->click();
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messages()[0].text, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            EXPECT_EQ(messages()[0].buttons,
                      ui::MessageButton::Yes | ui::MessageButton::No | ui::MessageButton::Cancel);
            EXPECT_EQ(detail.isVisible(), c.staysOpen);
            // Cancel must leave the typed text and the pending edit as they were, so the user can
            // go on.
            if (c.staysOpen) {
                EXPECT_EQ(detail.edtRazaoSocial->text(), QStringLiteral("ALTERADA"));
                EXPECT_EQ(empresas().state(), db::Query::State::Edit);
            }
        },
        [&] { detail.AlteraRegistro(empresas()); });
    // Table and query must agree at the end: Yes leaves ALTERADA in both, No and Cancel leave the
    // old name in both. After Cancel the edit is still pending inside the callback, but is gone
    // once whileOpen has returned.
    EXPECT_EQ(razaoSocial(99), QString::fromUtf8(c.stored));
    EXPECT_FALSE(empresas().updatesPending());
    EXPECT_EQ(empresas().fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(), QString::fromUtf8(c.stored));
}

INSTANTIATE_TEST_SUITE_P(Answers, DetailGrid5Closing,
                         ::testing::Values(ClosingCase{"Yes", 6, false, "ALTERADA"},
                                           ClosingCase{"No", 7, false, "NOVENTA E NOVE"},
                                           ClosingCase{"Cancel", 2, true, "NOVENTA E NOVE"}),
                         [](const ::testing::TestParamInfo<ClosingCase>& param) { return param.param.name; });

TEST_F(DetailGrid5Test, ANewRecordWithDefaultsAsksOnClosingAndNoDiscardsIt) {
    EmpresaDetalhe detail;
    // The hook fills in a code before the user types anything. Such a row counts as changed, so
    // closing asks, whereas an untouched blank row closes silently.
    empresas().on.afterInsert = [](db::Query& q) {
        q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(77);
    };
    const int rows = empresas().recordCount();
    ui::MessageService::instance().script({7});
    whileOpen(
        &detail, [&] { detail.B_Sair->click(); }, [&] { detail.NovoRegistro(empresas()); });
    EXPECT_EQ(messages().size(), 1u);
    // Counts the query's rows, not the table's: answering No has to take the new row out of the
    // query too.
    EXPECT_EQ(empresas().recordCount(), rows);
    EXPECT_FALSE(empresas().updatesPending());
}

// When no question is asked, retorno stands in for the answer: 6 deletes and 7 does not. When the
// question is asked it has no effect: AskedYes deletes with 0, and AskedNo keeps the row although
// it passes 6.
struct DeleteCase {
    const char* name;
    bool pergunta;
    int retorno;
    std::vector<int> answers;
    bool deleted;
};

class DetailGrid5Delete : public DetailGrid5Test, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DetailGrid5Delete, DeletesOnlyWhenConfirmed) {
    const DeleteCase& c = GetParam();
    EmpresaDetalhe detail;
    locateEmpresa(99);
    const int rows = empresas().recordCount();
    bool transactionSeen = false;
    // The hook fires when a delete begins, so the flag stays false if the row is kept and
    // otherwise tells whether a transaction was already open.
    empresas().on.beforeDelete = [&](db::Query&) { transactionSeen = inTransaction(); };
    std::vector<ui::MessageResult> answers;
    for (const int answer : c.answers)
        answers.push_back(static_cast<ui::MessageResult>(answer));
    ui::MessageService::instance().script(answers);
    detail.ExcluiRegistro(empresas(), c.pergunta, c.retorno);
    // Also proves that the cases without a question show no message, since their answer list is
    // empty.
    EXPECT_EQ(messages().size(), c.answers.size());
    if (!c.answers.empty()) {
        EXPECT_EQ(messages()[0].text, QStringLiteral("Deseja excluir registro?"));
    }
    // The lookup gives an empty name for a company that is not in the table, so emptiness stands
    // for deleted.
    EXPECT_EQ(razaoSocial(99).isEmpty(), c.deleted);
    EXPECT_EQ(empresas().recordCount(), c.deleted ? rows - 1 : rows);
    EXPECT_EQ(transactionSeen, c.deleted) << "the transaction starts before the row is deleted";
    EXPECT_FALSE(empresas().updatesPending());
    EXPECT_FALSE(inTransaction());
}

INSTANTIATE_TEST_SUITE_P(Answers, DetailGrid5Delete,
                         ::testing::Values(DeleteCase{"AskedYes", true, 0, {6}, true},
                                           DeleteCase{"AskedNo", true, 6, {7}, false},
                                           DeleteCase{"NotAskedSix", false, 6, {}, true},
                                           DeleteCase{"NotAskedOther", false, 7, {}, false}),
                         [](const ::testing::TestParamInfo<DeleteCase>& param) { return param.param.name; });

TEST_F(DetailGrid5Test, AFailedDeleteLeavesRowAndDatabaseAsTheyWere) {
    EmpresaDetalhe detail;
    locateEmpresa(99);
    const int rows = empresas().recordCount();
    detail.ensureCreated();
    // The hook fails the delete inside its transaction. The table must then keep the row and the
    // query must show it again, with no pending delete that a later save would apply.
    detail.OnCommit = [](bool deleting) {
        if (deleting)
            throw db::DatabaseError(QStringLiteral("ORA-20001: exclusão recusada"));
    };
    // The arguments mean no question and the answer 6, so the delete starts at once. The error
    // reaches the caller as an exception, not as a message.
    EXPECT_THROW(detail.ExcluiRegistro(empresas(), false, 6), db::DatabaseError);
    EXPECT_EQ(razaoSocial(99), QStringLiteral("NOVENTA E NOVE"));
    EXPECT_EQ(empresas().recordCount(), rows);
    EXPECT_FALSE(empresas().updatesPending());
    EXPECT_FALSE(inTransaction());
}

TEST_F(DetailGrid5Test, AnExitHandlerThatRejectsStopsTheSaveAndKeepsTheFocus) {
    EmpresaDetalhe detail;
    ui::MessageService::instance().script({1});
    whileOpen(
        &detail,
        [&] {
            EmpresaDetalhe::type(detail.edtCodigo, QStringLiteral("54"));
            EmpresaDetalhe::type(detail.edtRazaoSocial, QStringLiteral("REJEITA"));
            // The save runs the focused edit's exit handler first. Its exception ends the save
            // before the row is posted, so the state stays Insert, unlike a refusal by the server,
            // which leaves Edit.
            detail.B_Grava->click();
            EXPECT_EQ(messages().size(), 1u);
            EXPECT_TRUE(detail.isVisible());
            EXPECT_EQ(QApplication::focusWidget(), detail.edtRazaoSocial);
            EXPECT_EQ(empresas().state(), db::Query::State::Insert) << "nothing was posted";
            EXPECT_FALSE(inTransaction());
            EmpresaDetalhe::type(detail.edtRazaoSocial, QStringLiteral("ACEITA"));
            detail.B_Grava->click();
            EXPECT_FALSE(detail.isVisible());
        },
        [&] { detail.NovoRegistro(empresas()); });
    EXPECT_EQ(razaoSocial(54), QStringLiteral("ACEITA"));
    // One run for the rejected save and one for the accepted save. Typing again into the edit that
    // still had the focus adds none.
    EXPECT_EQ(detail.exits, 2);
}

TEST_F(DetailGrid5Test, EnterMovesToTheNextFieldWithoutReachingTheEdit) {
    EmpresaDetalhe detail;
    locateEmpresa(99);
    whileOpen(
        &detail,
        [&] {
            // Focus alone would not show whether the edit saw the key, so its returnPressed signal
            // is counted; 0 means the window took the key first.
            int returns = 0;
            QObject::connect(detail.edtCodigo, &QLineEdit::returnPressed, [&] { ++returns; });
            detail.edtCodigo->setFocus();
            QTest::keyClick(detail.edtCodigo, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), detail.edtRazaoSocial);
            EXPECT_EQ(returns, 0);
        },
        [&] { detail.ConsultaRegistro(empresas()); });
}

TEST_F(DetailGrid5Test, WithoutTheUpdateRightTheRecordIsLockedUntilTheNextNew) {
    // This user may not update but may still insert, which is why opening a new record at the end
    // can lift the lock.
    becomeUser(QStringLiteral("CONSULTA"));
    EmpresaDetalhe detail;
    detail.btnExtra->setEnabled(false); // a state of its own that the lock must give back
    locateEmpresa(99);
    // The lock reaches the derived window's own button and grid as well as the framework's
    // controls, and leaves the ways out enabled. The edits stay writable, but what is typed there
    // cannot be saved.
    const auto checkLocked = [&] {
        for (const char* name : {"B_Novo", "B_Grava", "btnExtra", "Novo1", "Grava1", "Adiciona1"})
            EXPECT_FALSE(enabled(detail, name)) << name;
        EXPECT_TRUE(enabled(detail, "B_Sair"));
        EXPECT_TRUE(enabled(detail, "Sair1"));
        EXPECT_EQ(detail.grdExtra->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_FALSE(detail.edtRazaoSocial->isReadOnly());
        EXPECT_FALSE(detail.isShowHandlerAttached());
        EXPECT_GT(detail.SavedObjectsCount(), 1);
    };
    // The second round opens the record while the first lock still holds. If the states were
    // recorded again, the disabled ones would replace the originals and the later restore would
    // give those back.
    for (int time = 1; time <= 2; ++time) {
        whileOpen(
            &detail,
            [&] {
                checkLocked();
                EmpresaDetalhe::type(detail.edtRazaoSocial, QStringLiteral("NAO GRAVA"));
                detail.B_Sair->click(); // no question without the update right
                EXPECT_FALSE(detail.isVisible());
            },
            [&] { detail.AlteraRegistro(empresas()); });
        EXPECT_TRUE(detail.NO_Update);
        // The show handler is detached under the lock, yet one opening still has to run FormShow
        // once.
        EXPECT_EQ(detail.shows, time) << "each change shows the record";
        EXPECT_EQ(empresas().state(), db::Query::State::Browse);
        EXPECT_EQ(empresas().fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                  QStringLiteral("NOVENTA E NOVE"));
        EXPECT_EQ(razaoSocial(99), QStringLiteral("NOVENTA E NOVE"));
    }
    // Opening a new record gives the recorded states back, empties the list of saved objects and
    // attaches the show handler again.
    whileOpen(
        &detail,
        [&] {
            for (const char* name : {"B_Novo", "B_Grava", "Novo1", "Grava1", "B_Sair", "Sair1"})
                EXPECT_TRUE(enabled(detail, name)) << name;
            EXPECT_FALSE(enabled(detail, "btnExtra")) << "the state recorded by the first lock";
            EXPECT_EQ(detail.grdExtra->editTriggers(), QAbstractItemView::DoubleClicked);
            EXPECT_EQ(detail.SavedObjectsCount(), 0);
            EXPECT_TRUE(detail.isShowHandlerAttached());
            detail.B_Sair->click();
        },
        [&] { detail.NovoRegistro(empresas()); });
    EXPECT_EQ(detail.shows, 3);
    EXPECT_FALSE(empresas().updatesPending());
}

TEST_F(DetailGrid5Test, TheOwnersCommitHookAndFirstFieldSurviveCreation) {
    EmpresaDetalhe detail;
    // Set by the owner after construction, before the window is first used.
    std::vector<bool> commits;
    // The flag passed to the hook is false for a save and true for a delete, so the list records
    // both the kind and the order of the commits.
    detail.OnCommit = [&](bool deleting) {
        commits.push_back(deleting);
        EXPECT_TRUE(inTransaction()) << "the hook runs inside the save's transaction";
    };
    // The constructor put the focus on the code edit; the owner's choice has to win when the
    // window opens.
    detail.FirstTabField = detail.edtRazaoSocial;
    whileOpen(
        &detail,
        [&] {
            EXPECT_EQ(QApplication::focusWidget(), detail.edtRazaoSocial);
            EmpresaDetalhe::type(detail.edtCodigo, QStringLiteral("52"));
            EmpresaDetalhe::type(detail.edtRazaoSocial, QStringLiteral("CINQUENTA E DOIS"));
            detail.B_Grava->click();
        },
        [&] { detail.NovoRegistro(empresas()); });
    EXPECT_EQ(razaoSocial(52), QStringLiteral("CINQUENTA E DOIS"));
    EXPECT_EQ(commits, std::vector<bool>{false});
    locateEmpresa(52);
    detail.ExcluiRegistro(empresas(), false, 6);
    // The outer parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(commits, (std::vector<bool>{false, true}));
}

TEST_F(DetailGrid5Test, WithoutTheInsertRightSaveAndNewIsNotOffered) {
    // The value 1 withholds the insert right and the zeros leave the other two granted, so
    // changing the record still works.
    setRights(QStringLiteral("VISITANTE"), 1, 0, 0);
    becomeUser(QStringLiteral("VISITANTE"));
    EmpresaDetalhe detail;
    locateEmpresa(99);
    whileOpen(
        &detail,
        [&] {
            EXPECT_TRUE(detail.NO_Insert);
            EXPECT_FALSE(enabled(detail, "B_Novo"));
            EXPECT_FALSE(enabled(detail, "Novo1"));
            EXPECT_TRUE(enabled(detail, "B_Grava"));
            EmpresaDetalhe::type(detail.edtRazaoSocial, QStringLiteral("NOVENTA E NOVE LTDA"));
            // A new row would raise this count, even if it had only been added to the query and
            // not yet stored.
            const int rows = empresas().fetchedCount();
            QTest::keyClick(detail.edtRazaoSocial, Qt::Key_Insert);
            // Calling the handler directly goes past the disabled button, so the handler itself
            // has to check the right. It must skip the save as well as the new record.
            detail.B_NovoClick(detail.B_Novo); // also when called by code
            EXPECT_EQ(empresas().fetchedCount(), rows);
            EXPECT_EQ(empresas().state(), db::Query::State::Edit);
            EXPECT_EQ(detail.shows, 1);
            EXPECT_EQ(razaoSocial(99), QStringLiteral("NOVENTA E NOVE")) << "nothing was saved";
            QTest::keyClick(detail.edtRazaoSocial, Qt::Key_S, Qt::ControlModifier); // the change is allowed
            EXPECT_FALSE(detail.isVisible());
        },
        [&] { detail.AlteraRegistro(empresas()); });
    EXPECT_EQ(razaoSocial(99), QStringLiteral("NOVENTA E NOVE LTDA"));
}

TEST_F(DetailGrid5Test, ViewingGivesEachSaveControlItsOwnStateBack) {
    EmpresaDetalhe detail;
    // Switched off beforehand, so that giving back the earlier state can be told apart from simply
    // enabling the four controls.
    detail.B_Novo->setEnabled(false);
    locateEmpresa(99);
    whileOpen(
        &detail,
        [&] {
            for (const char* name : {"B_Novo", "B_Grava", "Novo1", "Grava1"})
                EXPECT_FALSE(enabled(detail, name)) << name;
            EXPECT_EQ(empresas().state(), db::Query::State::Browse);
            EmpresaDetalhe::type(detail.edtRazaoSocial, QStringLiteral("SO OLHANDO"));
            detail.B_Sair->click(); // viewing never offers to save
        },
        [&] { detail.ConsultaRegistro(empresas()); });
    // Closing the view is enough to restore the controls, whereas the lock for a missing update
    // right lasts until a new record. B_Novo returns to disabled, the other three to enabled.
    EXPECT_FALSE(enabled(detail, "B_Novo"));
    EXPECT_TRUE(enabled(detail, "Novo1"));
    EXPECT_TRUE(enabled(detail, "B_Grava"));
    EXPECT_TRUE(enabled(detail, "Grava1"));
    EXPECT_EQ(empresas().state(), db::Query::State::Browse);
    EXPECT_EQ(razaoSocial(99), QStringLiteral("NOVENTA E NOVE"));
    EXPECT_FALSE(empresas().updatesPending());
}

TEST_F(DetailGrid5Test, SaveAndNewOfARecordThatFailsInsertsNoNewRow) {
    EmpresaDetalhe detail;
    // The first answer goes to the server's error, the second, 7 for No, to the question asked on
    // closing.
    ui::MessageService::instance().script({1, 7});
    whileOpen(
        &detail,
        [&] {
            EmpresaDetalhe::type(detail.edtCodigo, QStringLiteral("1"));
            EmpresaDetalhe::type(detail.edtRazaoSocial, QStringLiteral("REPETIDA"));
            const int rows = empresas().fetchedCount();
            detail.B_Novo->click();
            // The failed save must stop the second half of the command: no row is added, the
            // window is not shown anew, and the refused record stays current for correction.
            EXPECT_EQ(empresas().fetchedCount(), rows);
            EXPECT_EQ(empresas().state(), db::Query::State::Edit);
            EXPECT_EQ(detail.shows, 1);
            detail.B_Sair->click(); // answered No: the failed new record goes
        },
        [&] { detail.NovoRegistro(empresas()); });
    EXPECT_FALSE(empresas().updatesPending());
    EXPECT_FALSE(empresas().locate(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("REPETIDA")));
}

TEST_F(DetailGrid5Test, AFailedSaveWithoutTheUpdateRightLeavesNoCachedChangeBehind) {
    becomeUser(QStringLiteral("CONSULTA"));
    EmpresaDetalhe detail;
    // One answer is enough, because closing asks nothing for this user.
    ui::MessageService::instance().script({1});
    whileOpen(
        &detail,
        [&] {
            EmpresaDetalhe::type(detail.edtCodigo, QStringLiteral("1"));
            EmpresaDetalhe::type(detail.edtRazaoSocial, QStringLiteral("REPETIDA"));
            detail.B_Grava->click();
            EXPECT_TRUE(detail.isVisible());
            // The refused row is still in the cache here. With no question to answer No to,
            // closing has to drop it by itself.
            detail.B_Sair->click(); // no question without the update right
        },
        [&] { detail.NovoRegistro(empresas()); });
    EXPECT_FALSE(empresas().updatesPending()) << "a later save must not write the rejected record";
    EXPECT_FALSE(empresas().locate(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("REPETIDA")));
}

TEST_F(DetailGrid5Test, TitleClickOrdersTheGridsQuery) {
    EmpresaDetalhe detail;
    detail.grdExtra->setColumns({grid::GridColumn(QStringLiteral("Razão"), QStringLiteral("RAZAO_SOCIAL"))});
    detail.grdExtra->setQuery(&empresas());
    // Column 0 is bound to RAZAO_SOCIAL, so clicking its title orders by that field.
    detail.CliqueTitulo(detail.grdExtra, 0);
    // The ordering goes in as the last two lines of the SQL, a marker comment and the clause. The
    // check after it shows that the query is open again once its text has changed.
    EXPECT_EQ(empresas().sql().mid(empresas().sql().size() - 2),
              (QStringList{"/* Clausula ORDER BY */", "ORDER BY \"RAZAO_SOCIAL\""}));
    EXPECT_TRUE(empresas().isActive());
}

} // namespace
} // namespace korva::test
