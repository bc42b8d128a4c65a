#include "ReceiptLinesModel.h"
#include "ReceiptRules.h"

#include <QTest>

Q_DECLARE_METATYPE(ReceiptField)

// The rules of receipt entry that need no data file.
class TestReceiptRules : public QObject
{
    Q_OBJECT
private slots:
    void saveButton_data();
    void saveButton();
    void receiptRefusals_data();
    void receiptRefusals();
    void aGoodReceiptIsRead();
    void lineAmounts_data();
    void lineAmounts();
    void gridSumsCountOnlyUnsavedLinesOfTheBill();
};

void TestReceiptRules::saveButton_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("received");
    QTest::addColumn<bool>("enabled");
    QTest::addRow("equal") << "150"
                           << "150" << true;
    QTest::addRow("equal, written otherwise") << "150"
                                              << " 150.00" << true;
    QTest::addRow("part payment of the bills, amount agrees") << "99.5"
                                                              << "99.50" << true;
    QTest::addRow("received more than the lines") << "150"
                                                  << "200" << false;
    QTest::addRow("received less than the lines") << "150"
                                                  << "149.99" << false;
    QTest::addRow("no lines, nothing received") << "0"
                                                << "0" << false;
    QTest::addRow("no lines, empty amount") << "0"
                                            << "" << false;
    QTest::addRow("amount not a number") << "150"
                                         << "abc" << false;
}

void TestReceiptRules::saveButton()
{
    QFETCH(QString, total);
    QFETCH(QString, received);
    QFETCH(bool, enabled);
    QCOMPARE(ReceiptRules::saveAllowed(Money::fromText(total), received), enabled);
}

namespace {

ReceiptDraft goodDraft()
{
    ReceiptDraft draft;
    draft.reference = "12";
    draft.date = "05/03/2024";
    draft.time = "19.45";
    draft.paymentMode = 6;
    draft.receivedFrom = 5;
    draft.amount = "250";
    draft.remark = "cheque";
    draft.lines = {{0, 12, 101, 101, Money::fromWhole(150)},
                   {0, 12, 102, 102, Money::fromWhole(100)}};
    return draft;
}

} // namespace

void TestReceiptRules::receiptRefusals_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<ReceiptField>("field");
    QTest::addRow("reference not a number") << "reference"
                                            << "abc" << ReceiptField::Reference;
    QTest::addRow("reference 0") << "reference"
                                 << "0" << ReceiptField::Reference;
    QTest::addRow("no such day") << "date"
                                 << "31/02/2024" << ReceiptField::Date;
    QTest::addRow("date not a date") << "date"
                                     << "today" << ReceiptField::Date;
    QTest::addRow("date in another form") << "date"
                                          << "2024-03-05" << ReceiptField::Date;
    QTest::addRow("no such hour") << "time"
                                  << "25.00" << ReceiptField::Time;
    QTest::addRow("time not a time") << "time"
                                     << "evening" << ReceiptField::Time;
    QTest::addRow("no payment mode") << "paymentMode"
                                     << "" << ReceiptField::PaymentMode;
    QTest::addRow("no party") << "receivedFrom"
                              << "" << ReceiptField::ReceivedFrom;
    QTest::addRow("amount not a number") << "amount"
                                         << "abc" << ReceiptField::Amount;
    QTest::addRow("amount of three decimals") << "amount"
                                              << "250.005" << ReceiptField::Amount;
    QTest::addRow("amount differs from the lines") << "amount"
                                                   << "200" << ReceiptField::Amount;
    QTest::addRow("no lines") << "lines"
                              << "" << ReceiptField::BillNo;
}

void TestReceiptRules::receiptRefusals()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(ReceiptField, field);
    ReceiptDraft draft = goodDraft();
    if (box == "reference")
        draft.reference = text;
    else if (box == "date")
        draft.date = text;
    else if (box == "time")
        draft.time = text;
    else if (box == "paymentMode")
        draft.paymentMode.reset();
    else if (box == "receivedFrom")
        draft.receivedFrom.reset();
    else if (box == "amount")
        draft.amount = text;
    else if (box == "lines")
        draft.lines.clear();
    Receipt receipt;
    const ReceiptRefusal refusal = ReceiptRules::check(draft, &receipt);
    QVERIFY(refusal.isRefused());
    QCOMPARE(refusal.field, field);
    QCOMPARE(receipt.code, 0); // nothing taken from a refused draft
}

void TestReceiptRules::aGoodReceiptIsRead()
{
    ReceiptDraft draft = goodDraft();
    draft.date = "5/3/2024";
    draft.time = "9:05";
    Receipt receipt;
    QVERIFY(!ReceiptRules::check(draft, &receipt).isRefused());
    QCOMPARE(receipt.code, 12);
    QCOMPARE(receipt.date, QDate(2024, 3, 5));
    QCOMPARE(receipt.time, QTime(9, 5));
    QCOMPARE(receipt.amount, Money::fromWhole(250));
    QCOMPARE(receipt.lines.size(), 2);
    QCOMPARE(ReceiptRules::timeText(receipt.time), QStringLiteral("09.05"));
    QCOMPARE(ReceiptRules::dateText(receipt.date), QStringLiteral("05/03/2024"));
}

void TestReceiptRules::lineAmounts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entered"); // lines of the bill already in the grid, not stored
    QTest::addColumn<QString>("amount");  // empty: refused
    QTest::addColumn<QString>("message");
    QTest::addRow("the whole due amount") << "150"
                                          << "0"
                                          << "150.00"
                                          << "";
    QTest::addRow("part payment") << "100"
                                  << "0"
                                  << "100.00"
                                  << "";
    QTest::addRow("two decimals, written with more noughts") << "33.3300"
                                                             << "0"
                                                             << "33.33"
                                                             << "";
    QTest::addRow("three decimals") << "33.333"
                                    << "0"
                                    << ""
                                    << "Please enter the amount for Bill No. 101 with at most two "
                                       "decimals: 33.333 has more.";
    QTest::addRow("above the due amount")
        << "150.01"
        << "0"
        << ""
        << "Bill No. 101 has 150.00 due; 150.01 is more than that.";
    QTest::addRow("the rest after a line in the grid") << "50"
                                                       << "100"
                                                       << "50.00"
                                                       << "";
    QTest::addRow("above the rest after a line in the grid")
        << "60"
        << "100"
        << ""
        << "Bill No. 101 has 50.00 due after the lines already entered for it; 60.00 is more "
           "than that.";
    QTest::addRow("zero") << "0"
                          << "0"
                          << ""
                          << "Please enter the amount for Bill No. 101 as a number above 0.";
    QTest::addRow("negative") << "-10"
                              << "0"
                              << ""
                              << "Please enter the amount for Bill No. 101 as a number above 0.";
    QTest::addRow("not a number") << "abc"
                                  << "0"
                                  << ""
                                  << "Please enter the amount for Bill No. 101 as a number above "
                                     "0.";
}

void TestReceiptRules::lineAmounts()
{
    QFETCH(QString, typed);
    QFETCH(QString, entered);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    PendingBill bill;
    bill.billNo = 101;
    bill.due = Money::fromWhole(150);
    Money taken;
    const ReceiptRefusal refusal = ReceiptRules::checkLine(bill,
                                                           typed,
                                                           Money::fromText(entered),
                                                           &taken);
    QCOMPARE(refusal.message, message);
    if (amount.isEmpty())
        QCOMPARE(refusal.field, ReceiptField::DueAmount);
    else
        QCOMPARE(taken.format(2), amount);
}

void TestReceiptRules::gridSumsCountOnlyUnsavedLinesOfTheBill()
{
    ReceiptLinesModel model;
    model.setLines({{31, 1, 101, 101, Money::fromWhole(40)}}); // stored: part of the due amount
    model.append({0, 1, 101, 101, Money::fromText("25.50")});
    model.append({0, 1, 102, 102, Money::fromWhole(10)});
    QCOMPARE(model.total().format(2), QStringLiteral("75.50"));
    QCOMPARE(model.enteredFor(101).format(2), QStringLiteral("25.50"));
    QCOMPARE(model.index(0, ReceiptLinesModel::LineIdColumn).data().toString(),
             QStringLiteral("31"));
    QCOMPARE(model.index(1, ReceiptLinesModel::LineIdColumn).data().toString(), QString());
    QCOMPARE(model.index(1, ReceiptLinesModel::AmountColumn).data().toString(),
             QStringLiteral("25.50"));
    model.removeLine(1);
    QCOMPARE(model.total().format(2), QStringLiteral("50.00"));
    QCOMPARE(model.headerData(ReceiptLinesModel::AmountColumn, Qt::Horizontal).toString(),
             QStringLiteral("Due Amount"));
}

QTEST_GUILESS_MAIN(TestReceiptRules)
#include "tst_receiptrules.moc"
