#include "Dialogs.h"
#include "EnterAsTab.h"
#include "LineGrid.h"
#include "TestFolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The item list, with codes, rates and tax classes as the item master gives them.
const QList<CatalogueItem> items = {{1, "Butter Naan", Money::fromWhole(40), false},
                                    {2, "Chicken Tikka", Money::fromWhole(40), true},
                                    {3, "Chilli Paneer", Money::fromWhole(180), true},
                                    {4, "Coffee", Money::fromWhole(30), false},
                                    {5, "Dal Fry", Money::fromWhole(120), false},
                                    {6, "Tea", Money::fromWhole(15), false}};

LineGridLayout layoutNamed(const QString &name)
{
    return name == u"bill" ? LineGridLayout::billCorrection()
                           : LineGridLayout::transactionEntries();
}

OrderLine storedLine(qint64 code, const CatalogueItem &item, int quantity, const QString &kotNo)
{
    OrderLine line;
    line.lineCode = code;
    line.itemCode = item.code;
    line.itemName = item.name;
    line.taxable = item.taxable;
    line.quantity = Money::fromWhole(quantity);
    line.rate = item.rate;
    line.amount = line.quantity->times(item.rate);
    line.kotNo = kotNo;
    return line;
}

// Two lines of each screen: a taxable one, then a non-taxable one.
QList<OrderLine> linesFor(const QString &name)
{
    const QString kotNo = name == u"bill" ? QString() : QStringLiteral("K1");
    const qint64 first = name == u"bill" ? 12 : 7;
    return {storedLine(first, items[1], 2, kotNo), storedLine(first + 1, items[3], 1, kotNo)};
}

// How the first line shows on each screen, cell by cell.
QStringList firstRowFor(const QString &name)
{
    if (name == u"bill")
        return {"12", "2", "Chicken Tikka", "2", "40", "0.00", "80.00"};
    return {"7", "2", "2", "Chicken Tikka", "2", "40", "0.00", "80.00", "0", "07:45 PM", "K1"};
}

// A screen around the grid: the Date field before it, a button after it, the screen-wide Enter
// rule, and an Escape shortcut of the screen's own that must stay quiet while the grid types.
class Host : public QWidget
{
public:
    explicit Host(const QString &layout)
    {
        date = new QLineEdit(this);
        date->setObjectName(QStringLiteral("Text3"));
        lines = new OrderLinesModel(layoutNamed(layout), this);
        lines->setCatalogue(items);
        lines->setLines(linesFor(layout), {2, Money(), QStringLiteral("07:45 PM")});
        grid = new LineGrid(lines, this);
        grid->setObjectName(QStringLiteral("DataGrid1"));
        auto *close = new QPushButton(QStringLiteral("Close"), this);
        auto *box = new QVBoxLayout(this);
        box->addWidget(date);
        box->addWidget(grid);
        box->addWidget(close);
        new EnterAsTab(this);
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(escape, &QShortcut::activated, this, [this] { ++screenEscapes; });
        resize(700, 400);
    }

    QLineEdit *date = nullptr;
    OrderLinesModel *lines = nullptr;
    LineGrid *grid = nullptr;
    int screenEscapes = 0;
    int screenKeys = 0; // keys that came up to the screen unhandled, as F10 does

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        ++screenKeys;
        event->accept();
    }
};

// Keys go where the keyboard is, as a cashier's would: the open item list, else the focus.
// (Asked for each key: the offscreen platform moves its focus window only later.)
QWidget *keyboard()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// "\n" is Enter, "\t" Tab, "\b" Backspace, "\x1b" Escape, "v" and "^" the arrow keys down and up.
void type(const QString &keys)
{
    for (const QChar c : keys) {
        QWidget *target = keyboard();
        switch (c.unicode()) {
        case '\n':
            QTest::keyClick(target, Qt::Key_Return);
            break;
        case '\t':
            QTest::keyClick(target, Qt::Key_Tab);
            break;
        case '\b':
            QTest::keyClick(target, Qt::Key_Backspace);
            break;
        case 0x1b:
            QTest::keyClick(target, Qt::Key_Escape);
            break;
        case 'v':
            QTest::keyClick(target, Qt::Key_Down);
            break;
        case '^':
            QTest::keyClick(target, Qt::Key_Up);
            break;
        default:
            QTest::keyClick(target, c.toLatin1());
        }
    }
}

using Cell = std::pair<std::pair<int, int>, QString>;

} // namespace

class TestLineGrid : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editing_data();
    void editing();
    void itemBoxTypeAhead_data();
    void itemBoxTypeAhead();
    void itemBoxRefusesANameNotInTheList();
    void linesAndColumns_data();
    void linesAndColumns();
    void firstEntryRule();
    void rowNumberChoosesTheRow();
    void readOnlyRefusesEdits();
    void screenKeysStandAside();

private:
    void open(const QString &layout);
    QComboBox *itemBox() const { return m_host->findChild<QComboBox *>("cmbItem1"); }
    QLineEdit *textBox() const { return m_host->findChild<QLineEdit *>("txtGtext"); }
    LineGrid *grid() const { return m_host->findChild<LineGrid *>("DataGrid1"); }

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<Host> m_host;
};

void TestLineGrid::init()
{
    m_folder = std::make_unique<TestFolder>();
}

void TestLineGrid::cleanup()
{
    m_host.reset();
    m_folder.reset();
}

void TestLineGrid::open(const QString &layout)
{
    m_host = std::make_unique<Host>(layout);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    grid()->setFocus();
}

void TestLineGrid::editing_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QList<Cell>>("cells");
    QTest::addColumn<int>("selectedRow");
    QTest::addColumn<int>("selectedColumn");

    QTest::addRow("quantity 2 to 3 at rate 40 gives 120.00")
        << "trans" << 1 << 5 << "3\n"
        << QList<Cell>{{{1, 5}, "3"}, {{1, 8}, "120.00"}} << 1 << 6;
    QTest::addRow("rate 0 recomputes nothing")
        << "trans" << 1 << 6 << "0\n"
        << QList<Cell>{{{1, 6}, "0"}, {{1, 8}, "80.00"}} << 1 << 7;
    QTest::addRow("Escape in the text box leaves the cell")
        << "trans" << 1 << 5 << "9\x1b" << QList<Cell>{{{1, 5}, "2"}, {{1, 8}, "80.00"}} << 1 << 5;
    QTest::addRow("Escape in the item box leaves the cell")
        << "trans" << 1 << 4 << "co\x1b" << QList<Cell>{{{1, 4}, "Chicken Tikka"}} << 1 << 4;
    QTest::addRow("a line keyed item, quantity, rate with Enter between")
        << "trans" << 3 << 4 << "cof\n3\n25\n"
        << QList<Cell>{{{3, 4}, "Coffee"}, {{3, 5}, "3"}, {{3, 6}, "25"}, {{3, 7}, "75.00"}} << 3
        << 7;
    QTest::addRow("Enter edits the text as it stands") << "trans" << 1 << 5 << "\n\n"
                                                       << QList<Cell>{{{1, 5}, "2"}} << 1 << 6;
    QTest::addRow("Tab writes like Enter")
        << "trans" << 1 << 5 << "4\t" << QList<Cell>{{{1, 5}, "4"}, {{1, 8}, "160.00"}} << 1 << 6;
    QTest::addRow("a non-taxable line keeps its amount column")
        << "trans" << 2 << 5 << "2\n"
        << QList<Cell>{{{2, 7}, "60.00"}, {{2, 8}, "0.00"}} << 2 << 6;
    QTest::addRow("past the last shown column the next line begins")
        << "trans" << 1 << 8 << "\n"
        << QList<Cell>{{{1, 8}, "80.00"}} << 2 << 4;
    QTest::addRow("an item picked from the list with the arrow keys")
        << "trans" << 3 << 4 << "cv\n"
        << QList<Cell>{{{3, 4}, "Chilli Paneer"}} << 3 << 5;
    QTest::addRow("a cleared item name is written") << "trans" << 1 << 4 << "\n\b\n"
                                                    << QList<Cell>{{{1, 4}, ""}} << 1 << 5;
    QTest::addRow("Bill Correction: quantity 2 to 3 at rate 40")
        << "bill" << 1 << 4 << "3\n"
        << QList<Cell>{{{1, 4}, "3"}, {{1, 7}, "120.00"}} << 1 << 5;
    QTest::addRow("Bill Correction: a new line into Non-Tax Amount")
        << "bill" << 3 << 3 << "t\n2\n15\n"
        << QList<Cell>{{{3, 3}, "Tea"}, {{3, 6}, "30.00"}, {{3, 7}, "0.00"}} << 3 << 6;
}

void TestLineGrid::editing()
{
    QFETCH(QString, layout);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QList<Cell>, cells);
    open(layout);
    grid()->selectCell(row, column);

    QFETCH(QString, keys);
    type(keys);

    for (const Cell &cell : cells)
        QCOMPARE(grid()->cellText(cell.first.first, cell.first.second), cell.second);
    QTEST(grid()->selectedRow(), "selectedRow");
    QTEST(grid()->selectedColumn(), "selectedColumn");
    QVERIFY(!grid()->isEditing());
    QVERIFY(!itemBox()->isVisible() && !textBox()->isVisible());
    QVERIFY(grid()->hasFocus());
}

void TestLineGrid::itemBoxTypeAhead_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addRow("a letter opens the box on the first match") << 3 << "c"
                                                               << "Chicken Tikka" << 1;
    QTest::addRow("in any letter case") << 3 << "C"
                                        << "Chicken Tikka" << 1;
    QTest::addRow("each key narrows the prefix") << 3 << "chil"
                                                 << "Chilli Paneer" << 4;
    QTest::addRow("a key matching nothing cannot be typed") << 3 << "chix"
                                                            << "Chicken Tikka" << 3;
    QTest::addRow("an empty cell stays empty") << 3 << "x"
                                               << "" << 0;
    QTest::addRow("a named cell keeps its name") << 1 << "x"
                                                 << "Chicken Tikka" << 13;
    QTest::addRow("backspace to the start empties the box") << 3 << "d\b"
                                                            << "" << 0;
}

void TestLineGrid::itemBoxTypeAhead()
{
    QFETCH(int, row);
    QFETCH(QString, keys);
    open(QStringLiteral("trans"));
    grid()->selectCell(row, 4);

    type(keys);

    QVERIFY(itemBox()->isVisible());
    QVERIFY(itemBox()->view()->isVisible()); // its list drops open
    QTEST(itemBox()->currentText(), "text");
    QTEST(itemBox()->lineEdit()->cursorPosition(), "caret");
    QVERIFY(grid()->ownsKeyboard());
    QCOMPARE(itemBox()->geometry(), grid()->visualRect(grid()->model()->index(row - 1, 3)));
}

void TestLineGrid::itemBoxRefusesANameNotInTheList()
{
    open(QStringLiteral("trans"));
    // A stored line whose item has left the list since.
    OrderLine old = linesFor("trans").first();
    old.itemName = QStringLiteral("Old Soup");
    m_host->lines->setLines({old});
    grid()->selectCell(1, 4);

    type(QStringLiteral("\n\n"));

    QCOMPARE(Dialogs::takeCalls().size(), 1);
    QVERIFY(grid()->isEditing());
    QCOMPARE(grid()->cellText(1, 4), QStringLiteral("Old Soup"));
    type(QStringLiteral("\x1b"));
    QVERIFY(!grid()->isEditing());
}

void TestLineGrid::linesAndColumns_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("itemColumn");
    QTest::addRow("Transaction Entries")
        << "trans"
        << QStringList{"Table Code",
                       "Item Code",
                       "Persons",
                       "Item Name",
                       "Qty.",
                       "Rate",
                       "Non-Tax",
                       "Taxble",
                       "AddPerc",
                       "TabTime",
                       "KOT No"}
        << QStringList{"Item Name", "Qty.", "Rate", "Non-Tax", "Taxble"} << 4;
    QTest::addRow("Bill Correction")
        << "bill"
        << QStringList{"Table Code",
                       "Item Code",
                       "Item Name",
                       "Qty.",
                       "Rate",
                       "Non-Tax Amount",
                       "Taxable Amount"}
        << QStringList{"Item Name", "Qty.", "Rate", "Non-Tax Amount", "Taxable Amount"} << 3;
}

void TestLineGrid::linesAndColumns()
{
    QFETCH(QString, layout);
    QFETCH(int, itemColumn);
    open(layout);
    QStringList headers, shown;
    for (int c = 0; c < grid()->columnCount(); ++c) {
        headers << grid()->model()->headerData(c, Qt::Horizontal).toString();
        if (!grid()->isColumnHidden(c))
            shown << headers.last();
    }
    QTEST(headers, "headers");
    QTEST(shown, "shown");

    QCOMPARE(grid()->rowCount(), 2 + LineGrid::EmptyRowsBelow);
    const auto rowTexts = [this](int row) {
        QStringList cells;
        for (int c = 1; c <= grid()->columnCount(); ++c)
            cells << grid()->cellText(row, c);
        return cells;
    };
    QCOMPARE(grid()->rowCount(), 7);
    QCOMPARE(rowTexts(1), firstRowFor(layout));
    QCOMPARE(rowTexts(7), QStringList(headers.size(), QString()));
    QVERIFY(grid()->isExistingLine(2));
    QVERIFY(!grid()->isExistingLine(3));
    QCOMPARE(grid()->cellText(2, itemColumn), QStringLiteral("Coffee"));

    grid()->selectCell(1, itemColumn);
    QVERIFY(grid()->removeSelectedRow());
    QCOMPARE(grid()->rowCount(), 6);
    QCOMPARE(grid()->cellText(1, itemColumn), QStringLiteral("Coffee"));
}

void TestLineGrid::firstEntryRule()
{
    open(QStringLiteral("trans"));
    grid()->selectCell(3, 6);
    m_host->date->setFocus();
    grid()->armFirstEntry();

    type(QStringLiteral("\n")); // Enter as Tab from the Date field into the grid
    QVERIFY(grid()->hasFocus());
    QCOMPARE(grid()->selectedRow(), 1);
    QCOMPARE(grid()->selectedColumn(), 4);

    // Not armed: the grid keeps its selection when the focus comes back, and an edit's return
    // to the grid never counts as an entry.
    grid()->selectCell(2, 5);
    type(QStringLiteral("5\n"));
    m_host->date->setFocus();
    type(QStringLiteral("\n"));
    QCOMPARE(grid()->selectedRow(), 2);
    QCOMPARE(grid()->selectedColumn(), 6);
}

// A click on a row's number chooses the row, as a click on a cell does: Delete then removes that
// line. While a cell is being typed the click ends the edit without writing it.
void TestLineGrid::rowNumberChoosesTheRow()
{
    open(QStringLiteral("bill"));
    grid()->armFirstEntry();
    m_host->date->setFocus();
    QHeaderView *numbers = grid()->verticalHeader();
    const auto clickNumber = [numbers](int row) {
        QTest::mouseClick(numbers->viewport(),
                          Qt::LeftButton,
                          {},
                          QPoint(numbers->width() / 2,
                                 numbers->sectionViewportPosition(row)
                                     + numbers->sectionSize(row) / 2));
    };
    clickNumber(1);
    QCOMPARE(grid()->selectedRow(), 2);
    QCOMPARE(QApplication::focusWidget(), grid());
    grid()->selectCell(1, 4);
    type(QStringLiteral("5"));
    QVERIFY(grid()->isEditing());
    clickNumber(1);
    QVERIFY(!grid()->isEditing());
    QCOMPARE(grid()->selectedRow(), 2);
    QCOMPARE(grid()->selectedColumn(), 4);
    QCOMPARE(grid()->cellText(1, 4), QStringLiteral("2"));
    QVERIFY(grid()->removeSelectedRow());
    QCOMPARE(grid()->cellText(1, 3), QStringLiteral("Chicken Tikka"));
    QCOMPARE(grid()->cellText(2, 3), QString());
}

void TestLineGrid::readOnlyRefusesEdits()
{
    open(QStringLiteral("bill"));
    grid()->setEditable(false);
    grid()->selectCell(1, 4);
    type(QStringLiteral("9\n"));
    QVERIFY(!grid()->isEditing());
    QVERIFY(!textBox()->isVisible());
    QCOMPARE(grid()->cellText(1, 4), QStringLiteral("2"));

    grid()->setEditable(true);
    type(QStringLiteral("9\n"));
    QCOMPARE(grid()->cellText(1, 4), QStringLiteral("9"));
}

void TestLineGrid::screenKeysStandAside()
{
    open(QStringLiteral("trans"));
    const QColor back(Qt::darkBlue), fore(Qt::yellow);
    grid()->setEditorColours(back, fore);
    QSignalSpy started(grid(), &LineGrid::editingStarted);
    QSignalSpy edited(grid(), &LineGrid::lineEdited);
    grid()->selectCell(3, 4);

    type(QStringLiteral("b"));
    QCOMPARE(started.count(), 1);
    QCOMPARE(itemBox()->palette().color(QPalette::Base), back);
    QCOMPARE(itemBox()->palette().color(QPalette::Text), fore);
    type(QStringLiteral("\x1b\x1b")); // leaves the edit, then nothing: the screen stays open
    QVERIFY(!grid()->isEditing());
    QVERIFY(grid()->hasFocus());
    type(QStringLiteral("\n")); // an edit, not the screen's Tab
    QVERIFY(grid()->isEditing());
    QVERIFY(grid()->ownsKeyboard());
    type(QStringLiteral("\x1b"));
    QCOMPARE(m_host->screenEscapes, 0);
    QCOMPARE(edited.count(), 0);
    QTest::keyClick(keyboard(), Qt::Key_F10);
    QCOMPARE(m_host->screenKeys, 0);

    type(QStringLiteral("b\n"));
    QCOMPARE(grid()->cellText(3, 4), QStringLiteral("Butter Naan"));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.first().first().toInt(), 3);

    m_host->date->setFocus();
    QVERIFY(!grid()->ownsKeyboard());
    type(QStringLiteral("\x1b"));
    QCOMPARE(m_host->screenEscapes, 1);
    QTest::keyClick(keyboard(), Qt::Key_F10);
    QCOMPARE(m_host->screenKeys, 1);
}

QTEST_MAIN(TestLineGrid)
#include "tst_linegrid.moc"
