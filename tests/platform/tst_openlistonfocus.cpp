#include "OpenListOnFocus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

// A list that opens as the focus reaches it from the keyboard must let the keyboard on: Tab in
// the open list takes the highlighted entry and goes to the next box, Shift+Tab to the one
// before, as Enter takes it and stays.
class TestOpenListOnFocus : public QObject
{
    Q_OBJECT
private slots:
    void keysInTheOpenList_data();
    void keysInTheOpenList();
};

void TestOpenListOnFocus::keysInTheOpenList_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focusAfter");
    QTest::addRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << "after";
    QTest::addRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "before";
    QTest::addRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << "list";
}

void TestOpenListOnFocus::keysInTheOpenList()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focusAfter);
    QWidget screen;
    auto *layout = new QVBoxLayout(&screen);
    auto *before = new QLineEdit(&screen);
    before->setObjectName("before");
    auto *list = new QComboBox(&screen);
    list->setObjectName("list");
    list->addItems({"T1", "T2", "T3"});
    new OpenListOnFocus(list);
    auto *after = new QLineEdit(&screen);
    after->setObjectName("after");
    layout->addWidget(before);
    layout->addWidget(list);
    layout->addWidget(after);
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(list->view()->isVisible());

    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!list->view()->isVisible());
    QCOMPARE(list->currentText(), QString("T2"));
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focusAfter);
}

QTEST_MAIN(TestOpenListOnFocus)
#include "tst_openlistonfocus.moc"
