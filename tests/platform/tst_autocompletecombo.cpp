#include "AutoCompleteCombo.h"
#include "AutoCompleteComboBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {
const QStringList items
    = {"Butter Naan", "Chicken Tikka", "Chilli Paneer", "Coffee", "Dal Fry", "Tea"};
}

class TestAutoCompleteCombo : public QObject
{
    Q_OBJECT
private slots:
    void completesOnTheTypedPrefix_data();
    void completesOnTheTypedPrefix();
    void boxRefusesKeysAndEmptiesWhenNothingIsTyped_data();
    void boxRefusesKeysAndEmptiesWhenNothingIsTyped();
    void changesItMakesDoNotCallItAgain();
};

void TestAutoCompleteCombo::completesOnTheTypedPrefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("expectedCaret");
    QTest::addRow("caret at the start does nothing") << "xyz" << 0 << "xyz" << 0;
    QTest::addRow("first entry in list order") << "c" << 1 << "Chicken Tikka" << 1;
    QTest::addRow("any letter case") << "CHI" << 3 << "Chicken Tikka" << 3;
    QTest::addRow("a longer prefix moves on") << "chil" << 4 << "Chilli Paneer" << 4;
    QTest::addRow("text after the caret not compared") << "Coxyz" << 2 << "Coffee" << 2;
    QTest::addRow("no match removes the typed character")
        << "Chxicken Tikka" << 3 << "Chicken Tikka" << 2;
    QTest::addRow("removal keeps the text after the caret") << "Dzal Fry" << 2 << "Dal Fry" << 1;
    QTest::addRow("a shorter entry does not match a longer prefix") << "Teas" << 4 << "Tea" << 3;
    QTest::addRow("a pasted run is cut back to a match") << "Chixyz" << 6 << "Chicken Tikka" << 3;
    QTest::addRow("nothing matches at all") << "xyz" << 3 << "" << 0;
}

void TestAutoCompleteCombo::completesOnTheTypedPrefix()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QComboBox box;
    box.setEditable(true);
    box.setCompleter(nullptr);
    box.addItems(items);
    box.lineEdit()->setText(text);
    box.lineEdit()->setCursorPosition(caret);

    AutoCompleteCombo(&box);

    QTEST(box.currentText(), "expectedText");
    QTEST(box.lineEdit()->cursorPosition(), "expectedCaret");
}

void TestAutoCompleteCombo::boxRefusesKeysAndEmptiesWhenNothingIsTyped_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedSelection");
    QTest::addRow("typing completes") << "" << false << QList<int>{Qt::Key_C, Qt::Key_O} << "Coffee"
                                      << "";
    QTest::addRow("a refused key over a selection leaves it")
        << "Tea" << true << QList<int>{Qt::Key_X} << "Tea"
        << "Tea";
    QTest::addRow("a key over a selection starts afresh")
        << "Tea" << true << QList<int>{Qt::Key_D} << "Dal Fry"
        << "";
    QTest::addRow("backspace to the start empties the box")
        << "" << false << QList<int>{Qt::Key_D, Qt::Key_Backspace} << ""
        << "";
}

void TestAutoCompleteCombo::boxRefusesKeysAndEmptiesWhenNothingIsTyped()
{
    QFETCH(QString, start);
    QFETCH(QList<int>, keys);
    AutoCompleteComboBox box;
    box.setEntries(items);
    box.setEditText(start);
    QFETCH(bool, selectAll);
    if (selectAll)
        box.lineEdit()->selectAll();
    for (int key : keys)
        QTest::keyClick(&box, Qt::Key(key));
    QTEST(box.currentText(), "expectedText");
    QTEST(box.lineEdit()->selectedText(), "expectedSelection");
}

void TestAutoCompleteCombo::changesItMakesDoNotCallItAgain()
{
    QComboBox box;
    box.setEditable(true);
    box.setCompleter(nullptr);
    box.addItems(items);
    box.lineEdit()->setText(QStringLiteral("dz"));
    box.lineEdit()->setCursorPosition(2);
    // A screen that calls it on every change of the text, programmatic ones included.
    int calls = 0;
    connect(&box, &QComboBox::editTextChanged, &box, [&] {
        ++calls;
        AutoCompleteCombo(&box);
    });
    AutoCompleteCombo(&box);
    QCOMPARE(box.currentText(), QStringLiteral("Dal Fry"));
    QCOMPARE(box.lineEdit()->cursorPosition(), 1);
    QCOMPARE(calls, 1); // its own change reached the hook once and went no further
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestAutoCompleteCombo test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_autocompletecombo.moc"
