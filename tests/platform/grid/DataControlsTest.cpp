/*
 * Checks three controls that sit on a data set through a DataSource: a combo box listing rows by
 * key, a date box that edits a field and a label that shows one. The combo box and the date box
 * have fixtures that create a small table, open a query on it and attach the control, while the
 * label uses the shared items query. Input is simulated with key presses or events sent straight
 * to the control, and the tests then compare the control with the query's record, state and field
 * values.
 */
#include "GridFixture.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/grid/DataLabel.h"
#include "platform/grid/DateEdit.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/ui/Application.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>

using namespace korva;
using namespace korva::grid;

namespace {

class LookupComboBoxTest : public korva::grid::test::GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE EMPRESAS (CODIGO NUMBER, EMPRESA VARCHAR2(40))"));
        exec(QStringLiteral("INSERT INTO EMPRESAS VALUES (1, '1-Alfa'), (2, '2-Beta'), (3, '3-Gama')"));
        // Ordered by key, so item index, record number and key stay in step: item 1 is record 1
        // and key 2.
        m_query.setSql({QStringLiteral("SELECT CODIGO, EMPRESA FROM EMPRESAS ORDER BY CODIGO")});
        m_query.open();
        m_source.setDataSet(&m_query);
        m_combo = std::make_unique<LookupComboBox>();
        m_combo->setObjectName(QStringLiteral("cmbEmpresaMatriz"));
        m_combo->setKeyField(QStringLiteral("CODIGO"));
        m_combo->setListField(QStringLiteral("EMPRESA"));
        m_combo->setDataSource(&m_source);
        m_combo->show();
        settle();
    }
    // The control goes before the query it listens to is closed, so closing does not reach it, and
    // the query is closed before the base fixture cleans up.
    void TearDown() override {
        m_combo.reset();
        m_query.close();
        GridFixture::TearDown();
    }

    db::Query m_query;
    db::DataSource m_source;
    std::unique_ptr<LookupComboBox> m_combo;
};

TEST_F(LookupComboBoxTest, ListsTheRowsAndFindsItemsByKey) {
    ASSERT_EQ(m_combo->count(), 3);
    EXPECT_EQ(m_combo->itemText(1), QStringLiteral("2-Beta"));
    m_combo->setKeyValue(2); // an integer finds the number key 2.0
    EXPECT_EQ(m_combo->currentIndex(), 1);
    EXPECT_EQ(m_combo->keyValue().toDouble(), 2.0);
    EXPECT_EQ(m_query.recNo(), 0); // setting the key from code moves nothing
    // A key without a row selects nothing, and keyValue() is then an invalid QVariant, not the 9
    // that was asked for.
    m_combo->setKeyValue(9);
    EXPECT_EQ(m_combo->currentIndex(), -1);
    EXPECT_FALSE(m_combo->keyValue().isValid());
}

TEST_F(LookupComboBoxTest, CloseUpIsEmittedEvenWithoutAChange) {
    m_combo->setKeyValue(2);
    QSignalSpy closeUp(m_combo.get(), &LookupComboBox::closeUp);
    QSignalSpy chosen(m_combo.get(), &LookupComboBox::keyValueChosen);
    // Two rounds of opening and closing without a choice: closeUp is emitted once per round, while
    // keyValueChosen stays silent and neither key nor record moves. Code that must react to a real
    // choice therefore cannot rely on closeUp alone.
    for (int time = 1; time <= 2; ++time) {
        m_combo->showPopup();
        m_combo->hidePopup();
        settle();
        EXPECT_EQ(closeUp.count(), time);
    }
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(m_combo->keyValue().toDouble(), 2.0);
    EXPECT_EQ(m_query.recNo(), 0);
}

TEST_F(LookupComboBoxTest, HidingTheBoxWithoutItsDropDownIsNoCloseUp) {
    QWidget page;
    m_combo->setParent(&page);
    page.show();
    QSignalSpy closeUp(m_combo.get(), &LookupComboBox::closeUp);
    page.hide(); // a page change hides the box, and Qt hides its (closed) drop-down with it
    // Closing a list that is not open must not emit either, so it is asked for directly as well.
    m_combo->hidePopup();
    settle();
    EXPECT_EQ(closeUp.count(), 0);
    // A parent deletes its child widgets. Taken out again, the box survives page going out of
    // scope and is deleted once, by m_combo.
    m_combo->setParent(nullptr);
}

TEST_F(LookupComboBoxTest, ChoosingMovesTheDataSetBeforeCloseUp) {
    m_combo->setKeyValue(1);
    QVariant keyAtCloseUp;
    int rowAtCloseUp = -1;
    // Key and record are noted inside the handler, because a check after settle() could not tell
    // whether the record moved before or after the signal.
    QObject::connect(m_combo.get(), &LookupComboBox::closeUp, m_combo.get(), [&] {
        keyAtCloseUp = m_combo->keyValue();
        rowAtCloseUp = m_query.recNo();
    });
    QSignalSpy closeUp(m_combo.get(), &LookupComboBox::closeUp);
    m_combo->showPopup();
    QAbstractItemView* list = m_combo->view();
    // Row 2 of the list is the third item, key 3; Return then confirms it as a user would.
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    ASSERT_EQ(closeUp.count(), 1);
    EXPECT_EQ(keyAtCloseUp.toDouble(), 3.0);
    EXPECT_EQ(rowAtCloseUp, 2);
    EXPECT_EQ(m_query.fieldByName(QStringLiteral("EMPRESA")).asString(), QStringLiteral("3-Gama"));

    // Choosing the same item again still closes up and keeps the row.
    m_combo->showPopup();
    QTest::keyClick(m_combo->view(), Qt::Key_Return);
    settle();
    EXPECT_EQ(closeUp.count(), 2);
    EXPECT_EQ(m_query.recNo(), 2);
}

TEST_F(LookupComboBoxTest, FollowsTheQueryWhenItReopens) {
    m_combo->setKeyValue(3);
    exec(QStringLiteral("INSERT INTO EMPRESAS VALUES (4, '4-Delta')"));
    m_query.close();
    // Closing the query empties the list, but the key set before is not forgotten: after
    // reopening, the box shows 3-Gama again without another setKeyValue.
    EXPECT_EQ(m_combo->count(), 0);
    m_query.open();
    EXPECT_EQ(m_combo->count(), 4);
    EXPECT_EQ(m_combo->currentText(), QStringLiteral("3-Gama"));
}

class DateEditTest : public korva::grid::test::GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE PERIODOS (ID NUMBER, DATA_INICIAL DATE)"));
        // The second record has no date, which gives the tests an empty field to move to.
        exec(QStringLiteral("INSERT INTO PERIODOS VALUES (1, '2024-01-31'), (2, NULL)"));
        m_query.setSql({QStringLiteral("SELECT ID, DATA_INICIAL FROM PERIODOS ORDER BY ID")});
        // Cached updates make the result editable; without them the query is read-only and typing
        // into the box is refused.
        m_query.setCachedUpdates(true);
        m_query.open();
        m_source.setDataSet(&m_query);
        m_edit = std::make_unique<DateEdit>();
        m_edit->setObjectName(QStringLiteral("edtDataInicial"));
        m_edit->setDataSource(&m_source);
        m_edit->setFieldName(QStringLiteral("DATA_INICIAL"));
        m_edit->show();
        settle();
    }
    void TearDown() override {
        m_edit.reset();
        m_query.close();
        GridFixture::TearDown();
    }

    // Replaces the content of the box through key presses, as a user would. Give digits without
    // slashes, since the mask supplies those; an empty text leaves the box empty.
    void retype(const QString& digits) {
        m_edit->selectAll();
        QTest::keyClick(m_edit.get(), Qt::Key_Backspace);
        QTest::keyClicks(m_edit.get(), digits);
    }

    db::Query m_query;
    db::DataSource m_source;
    std::unique_ptr<DateEdit> m_edit;
};

TEST_F(DateEditTest, ShowsTheFieldOfTheCurrentRecord) {
    EXPECT_EQ(m_edit->text(), QStringLiteral("31/01/2024"));
    EXPECT_EQ(m_edit->date(), QDate(2024, 1, 31));
    m_query.moveTo(1);
    // An empty field gives an invalid date, and the box shows the blank mask.
    EXPECT_FALSE(m_edit->date().isValid());
    EXPECT_EQ(m_edit->displayText(), QStringLiteral("__/__/____"));
    m_query.moveTo(0);
    EXPECT_EQ(m_edit->text(), QStringLiteral("31/01/2024"));
}

TEST_F(DateEditTest, TypingPutsTheRecordInEditAndWritesTheField) {
    ASSERT_EQ(m_query.state(), db::Query::State::Browse);
    m_edit->selectAll();
    QTest::keyClick(m_edit.get(), Qt::Key_Backspace);
    // The first digit is enough to put the record in edit, long before the date is complete.
    QTest::keyClicks(m_edit.get(), QStringLiteral("1"));
    EXPECT_EQ(m_query.state(), db::Query::State::Edit);
    // With the 1 already typed this makes 15032024. The field gets the date at midnight.
    QTest::keyClicks(m_edit.get(), QStringLiteral("5032024"));
    EXPECT_EQ(m_edit->text(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(m_query.fieldByName(QStringLiteral("DATA_INICIAL")).asDateTime(),
              QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    // Posting makes 15/03/2024 the value that the cancel further down returns to, in place of the
    // original 31/01/2024.
    m_query.post();
    EXPECT_EQ(m_query.fieldByName(QStringLiteral("DATA_INICIAL")).asDateTime().date(), QDate(2024, 3, 15));

    // An emptied box clears the field.
    retype(QString());
    EXPECT_TRUE(m_query.fieldByName(QStringLiteral("DATA_INICIAL")).isNull());
    // An impossible date is not written and the box shows the field again when left.
    m_query.cancel();
    m_edit->selectAll();
    // 31 February fits the mask, so the box shows it, but it is no date and the field keeps its
    // value.
    QTest::keyClicks(m_edit.get(), QStringLiteral("31022024"));
    EXPECT_EQ(m_edit->text(), QStringLiteral("31/02/2024"));
    EXPECT_EQ(m_query.fieldByName(QStringLiteral("DATA_INICIAL")).asDateTime().date(), QDate(2024, 3, 15));
    // Emitted by hand in place of leaving the box, so the test needs no real focus change.
    emit m_edit->editingFinished();
    EXPECT_EQ(m_edit->text(), QStringLiteral("15/03/2024"));
}

TEST_F(DateEditTest, ARefusedEditReachesTheErrorHandler) {
    // Closed first, since the mode is changed between two openings; the box stays attached
    // throughout.
    m_query.close();
    m_query.setCachedUpdates(false); // a read-only data set cannot be edited
    m_query.open();
    // Declared before application, so it outlives the handler that counts into it.
    int reported = 0;
    korva::ui::Application application;
    application.setExceptionHandler([&](QObject* sender, const std::exception& error) {
        ++reported;
        EXPECT_EQ(sender, m_edit.get());
        EXPECT_NE(dynamic_cast<const db::DataSetError*>(&error), nullptr);
    });
    retype(QStringLiteral("01022024"));
    // At least one report, not an exact number: clearing the box and typing eight digits are
    // several key presses, and more than one may be refused.
    EXPECT_GE(reported, 1);
    EXPECT_EQ(m_query.state(), db::Query::State::Browse);
    EXPECT_EQ(m_query.fieldByName(QStringLiteral("DATA_INICIAL")).asDateTime().date(), QDate(2024, 1, 31));
}

TEST_F(DateEditTest, ReadOnlySwitchesBetweenWindowAndButtonFaceColours) {
    const QPalette system = QApplication::palette();
    // If the theme gave both roles the same colour, the comparisons below could not tell read-only
    // from editable, so the test stops here.
    ASSERT_NE(system.color(QPalette::Base), system.color(QPalette::Button));
    EXPECT_EQ(m_edit->palette().color(QPalette::Base), system.color(QPalette::Base));
    m_edit->setReadOnly(true);
    EXPECT_EQ(m_edit->palette().color(QPalette::Base), system.color(QPalette::Button));
    m_edit->setReadOnly(false);
    EXPECT_EQ(m_edit->palette().color(QPalette::Base), system.color(QPalette::Base));
}

TEST_F(DateEditTest, ReportsFocusInAndOut) {
    QSignalSpy entered(m_edit.get(), &DateEdit::focusEntered);
    QSignalSpy left(m_edit.get(), &DateEdit::focusLeft);
    // The events are sent straight to the box, so the result does not depend on the window being
    // active.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(m_edit.get(), &in);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 0);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(m_edit.get(), &out);
    EXPECT_EQ(left.count(), 1);
}

class DataLabelTest : public korva::grid::test::GridFixture {};

TEST_F(DataLabelTest, ShowsTheCurrentRecordsFieldBoldNavyWhenEmphasized) {
    makeItems(3);
    db::Query& query = openItems();
    // The format belongs to the field, not to the label, so the label has to show the field's
    // formatted text: 1.5 becomes 1,50.
    query.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("#,##0.00"));
    // Declared before label, so the label is destroyed first and its source outlives it.
    db::DataSource source;
    source.setDataSet(&query);
    DataLabel label;
    label.setDataSource(&source);
    label.setFieldName(QStringLiteral("VALOR"));
    EXPECT_EQ(label.text(), QStringLiteral("1,50"));
    // The label follows the move by itself: record 2 is the third item, with 3.5.
    query.moveTo(2);
    EXPECT_EQ(label.text(), QStringLiteral("3,50"));
    // Closing leaves no current record, so the label goes blank and does not keep the last value.
    query.close();
    EXPECT_EQ(label.text(), QString());

    label.setEmphasized(true);
    EXPECT_TRUE(label.font().bold());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x80));
    label.setEmphasized(false);
    EXPECT_FALSE(label.font().bold());
}

} // namespace
