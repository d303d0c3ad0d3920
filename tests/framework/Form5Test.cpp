/*
 * Drives small TF_Single_Form5 descendants with simulated keys to pin down their fixed look, what
 * Enter does in each kind of control, and how Esc reaches the exit button's handler. A test builds
 * its window on the stack, shows it through showActive when keys are involved, sends keys to one
 * control and reads back focus, text, signal counts or visibility. showActive has to come before
 * setFocus, because QApplication::focusWidget names a control only inside the active window.
 */
#include "FrameworkFixture.h"
#include "framework/C_Form5.h"

#include <QAction>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace korva::test {
namespace {

//! A plain window with two edits, a memo and a grid over the companies.
class PlainWindow : public TF_Single_Form5 {
public:
    // The query is borrowed: the fixture owns it and outlives the window, which is local to a
    // test.
    explicit PlainWindow(db::Query* query) {
        auto* content = new QWidget(this);
        auto* layout = new QVBoxLayout(content);
        edtPrimeiro = new QLineEdit(content);
        edtPrimeiro->setObjectName(QStringLiteral("edtPrimeiro"));
        // Qt's default focus chain follows creation order, so making this edit right after
        // edtPrimeiro makes it the next control.
        edtSegundo = new QLineEdit(content);
        edtSegundo->setObjectName(QStringLiteral("edtSegundo"));
        memo = new QPlainTextEdit(content);
        memo->setObjectName(QStringLiteral("memo"));
        grid = new grid::TableView(content);
        grid->setObjectName(QStringLiteral("grdEmpresas"));
        grid->setColumns({grid::GridColumn(QStringLiteral("Código"), QStringLiteral("CODIGO_EMPRESA")),
                          grid::GridColumn(QStringLiteral("Razão"), QStringLiteral("RAZAO_SOCIAL"))});
        grid->setQuery(query);
        layout->addWidget(edtPrimeiro);
        layout->addWidget(edtSegundo);
        layout->addWidget(memo);
        layout->addWidget(grid);
        windowLayout()->addWidget(content);
    }
    void FormCreate(QObject* sender) override {
        TF_Single_Form5::FormCreate(sender);
        ++creates;
    }

    QLineEdit* edtPrimeiro;
    QLineEdit* edtSegundo;
    QPlainTextEdit* memo;
    grid::TableView* grid;
    int creates = 0;
};

//! A descendant whose exit button does something else than closing.
class KeepOpenWindow : public TF_Single_Form5 {
public:
    // Leaves out the base handler, so a click counts without closing the window.
    void B_SairClick(QObject*) override { ++exits; }
    int exits = 0;
};

class Form5Test : public FrameworkFixture {};

TEST_F(Form5Test, ToolBarStripAndExitButtonFollowTheHouseDesign) {
    // The window is never shown here, so the sizes checked must already hold after construction.
    PlainWindow window(&empresas());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("<Inserir um Título>"));
    EXPECT_EQ(window.Panel_ToolBar->height(), 37);
    EXPECT_EQ(window.Panel_ToolBar->palette().color(QPalette::Window), QColor(Qt::white));
    auto* sair = window.findChild<QToolButton*>(QStringLiteral("B_Sair"));
    ASSERT_EQ(sair, window.B_Sair);
    EXPECT_EQ(sair->size(), QSize(65, 26));
    EXPECT_EQ(sair->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(sair->toolTip(), QStringLiteral("Fechar a tela"));
    EXPECT_TRUE(sair->font().bold());
    EXPECT_EQ(sair->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
    EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("Sair1"))->shortcut(), QKeySequence(Qt::Key_Escape));
}

TEST_F(Form5Test, EnterMovesOnFromAnEditWhichNeverSeesTheKey) {
    PlainWindow window(&empresas());
    showActive(&window);
    EXPECT_EQ(window.creates, 1);
    // A QLineEdit that receives Return emits returnPressed, so a count of zero shows the key was
    // taken before it got there.
    QSignalSpy returns(window.edtPrimeiro, &QLineEdit::returnPressed);
    window.edtPrimeiro->setFocus();
    QTest::keyClick(window.edtPrimeiro, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window.edtSegundo);
    EXPECT_EQ(returns.count(), 0);
}

TEST_F(Form5Test, EnterInAMemoStartsANewLineAndKeepsTheFocus) {
    PlainWindow window(&empresas());
    showActive(&window);
    window.memo->setFocus();
    QTest::keyClicks(window.memo, QStringLiteral("a"));
    QTest::keyClick(window.memo, Qt::Key_Return);
    // QTest sends keys to the memo whether or not it has the focus, so the text alone would not
    // reveal a focus move; the focus is checked separately.
    QTest::keyClicks(window.memo, QStringLiteral("b"));
    EXPECT_EQ(window.memo->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(QApplication::focusWidget(), window.memo);
}

TEST_F(Form5Test, EnterInAGridStepsTheColumnWrappingAndTheGridStillGetsIt) {
    PlainWindow window(&empresas());
    showActive(&window);
    window.grid->setFocus();
    // With two columns, the first Return steps from 0 to 1 and the second wraps from 1 to 0, while
    // enterPressed fires both times.
    window.grid->setFocusedColumn(0);
    QSignalSpy enters(window.grid, &grid::TableView::enterPressed);
    QTest::keyClick(window.grid, Qt::Key_Return);
    EXPECT_EQ(window.grid->focusedColumn(), 1);
    QTest::keyClick(window.grid, Qt::Key_Return);
    EXPECT_EQ(window.grid->focusedColumn(), 0);
    EXPECT_EQ(enters.count(), 2);
    EXPECT_EQ(QApplication::focusWidget(), window.grid);
}

TEST_F(Form5Test, EscClosesTheWindowLikeTheExitButton) {
    PlainWindow window(&empresas());
    showActive(&window);
    window.edtPrimeiro->setFocus();
    // The key goes to the focused edit, not the window, so Esc must work from inside a control.
    QTest::keyClick(window.edtPrimeiro, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(Form5Test, EscDoesWhatADescendantsExitButtonDoes) {
    KeepOpenWindow window;
    showActive(&window);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(window.exits, 1);
    EXPECT_TRUE(window.isVisible());
}

} // namespace
} // namespace korva::test
