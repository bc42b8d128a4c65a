/*
 * Tests BillRequestCheck::read, which turns the bill panel's typed boxes into a BillRequest or a
 * Refusal that names a message, a field and whether it is critical. typedBoxes gives one credit
 * bill where every box reads, changed overrides chosen boxes by "box=text" strings, and read wraps
 * the check with default settings apart from referenceRequired. One data-driven test checks which
 * box is refused first and with what message. The other checks the values read from boxes that
 * pass.
 */
#include "BillRequestCheck.h"

#include <QTest>

using Field = BillPreparation::Field;

namespace {

// A credit bill of table 1 as a cashier leaves it on the panel, every box readable.
BillBoxes typedBoxes()
{
    // Discount 10 is nonzero, so rows that blank the reference while a reference is required are
    // refused.
    BillBoxes boxes;
    boxes.billNumber = "125";
    boxes.date = "12/12/2026";
    boxes.persons = "2";
    boxes.credit = true;
    boxes.account = 5;
    boxes.customerName = "Mr O'Neil";
    boxes.reference = "Manager";
    boxes.kotNo = "K1";
    boxes.discountPercent = "10";
    boxes.addOnPercent = "0";
    boxes.tableTime = "07:45 PM";
    return boxes;
}

// Each change is "box=text"; "credit=" unticks Credit, "account=" chooses no account.
BillBoxes changed(const QStringList &changes)
{
    BillBoxes boxes = typedBoxes();
    for (const QString &change : changes) {
        // The box name is the text before the first '=', and the text is everything after it, so
        // "persons=" yields an empty text.
        const QString box = change.section('=', 0, 0);
        const QString text = change.section('=', 1);
        // Credit stays ticked only for a nonempty text. Any account change clears the account,
        // whatever its text. An unknown name stops the run with qFatal, so a mistyped row cannot
        // pass unnoticed.
        if (box == "billNumber")
            boxes.billNumber = text;
        else if (box == "date")
            boxes.date = text;
        else if (box == "persons")
            boxes.persons = text;
        else if (box == "credit")
            boxes.credit = !text.isEmpty();
        else if (box == "account")
            boxes.account.reset();
        else if (box == "reference")
            boxes.reference = text;
        else if (box == "discount")
            boxes.discountPercent = text;
        else if (box == "addOn")
            boxes.addOnPercent = text;
        else
            qFatal("no box %s", qPrintable(box));
    }
    return boxes;
}

BillPreparation::Refusal read(const QStringList &changes, bool referenceRequired)
{
    BillSettings settings;
    settings.referenceRequired = referenceRequired;
    // An empty default OrderEdit is enough for the refusals. value_or turns an accepted request
    // into an empty Refusal, so a row that should be refused fails on the message comparison
    // instead of dereferencing an empty optional.
    return BillRequestCheck::read(changed(changes), OrderEdit(), settings)
        .refusal.value_or(BillPreparation::Refusal());
}

} // namespace

class TestBillRequestCheck : public QObject
{
    Q_OBJECT
private slots:
    void refusesTheFirstBoxThatDoesNotRead_data();
    void refusesTheFirstBoxThatDoesNotRead();
    void readsTheBoxesAsTyped_data();
    void readsTheBoxesAsTyped();
};

void TestBillRequestCheck::refusesTheFirstBoxThatDoesNotRead_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<bool>("referenceRequired");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("field");
    // The misspelling is part of the expected text and must match the message word for word.
    const QString reference = "Please enter refrance name to continue...";
    const QString billNumber = "Please enter a bill number from 1 to 999999999.";
    const QString date = "Please enter the bill date as dd/mm/yyyy.";
    const QString persons = "Please enter the number of persons (from 1 to 999) before "
                            "preparing the bill.";
    // The reference is refused only because discount 10 is set and referenceRequired is true.
    QTest::addRow("discount without reference")
        << QStringList{"reference="} << true << reference << int(Field::Reference);
    // Named before any box is read, even a discount out of its range.
    QTest::addRow("the reference comes first")
        << QStringList{"reference=", "billNumber=", "discount=150"} << true << reference
        << int(Field::Reference);
    QTest::addRow("bill number empty")
        << QStringList{"billNumber="} << false << billNumber << int(Field::BillNumber);
    // Twenty digits exceed the 64-bit range, so the text cannot become a number at all.
    QTest::addRow("bill number of twenty digits") << QStringList{"billNumber=99999999999999999999"}
                                                  << false << billNumber << int(Field::BillNumber);
    // 9223372036854775807 is the largest qint64 and still refused, because it lies above
    // 999999999.
    QTest::addRow("bill number at SQLite's limit") << QStringList{"billNumber=9223372036854775807"}
                                                   << false << billNumber << int(Field::BillNumber);
    // The 31st of February does not exist, so a date with the right dd/mm/yyyy shape is still
    // refused.
    QTest::addRow("bad date") << QStringList{"date=31/02/2026"} << false << date
                              << int(Field::Date);
    QTest::addRow("date written the other way")
        << QStringList{"date=2026-12-12"} << false << date << int(Field::Date);
    // Persons must lie from 1 to 999, so 0, empty and 1000 cover both ends and the blank box.
    QTest::addRow("zero persons") << QStringList{"persons=0"} << false << persons
                                  << int(Field::Persons);
    QTest::addRow("empty persons")
        << QStringList{"persons="} << false << persons << int(Field::Persons);
    QTest::addRow("a thousand persons")
        << QStringList{"persons=1000"} << false << persons << int(Field::Persons);
    // The two percentages share the range 0 to 100, and each has its own message and field.
    QTest::addRow("discount above 100")
        << QStringList{"discount=150"} << false << "Disc % must be a number from 0 to 100."
        << int(Field::DiscountPercent);
    QTest::addRow("negative add-on")
        << QStringList{"addOn=-5"} << false << "Add % must be a number from 0 to 100."
        << int(Field::AddOnPercent);
    // Credit is still ticked from typedBoxes, but no account is chosen.
    QTest::addRow("credit without account")
        << QStringList{"account="} << false << "Please choose the account of this credit bill."
        << int(Field::Account);
}

void TestBillRequestCheck::refusesTheFirstBoxThatDoesNotRead()
{
    QFETCH(QStringList, changes);
    QFETCH(bool, referenceRequired);
    QFETCH(QString, message);
    QFETCH(int, field);
    const BillPreparation::Refusal refusal = read(changes, referenceRequired);
    QCOMPARE(refusal.message, message);
    // The field is compared as an int because the data column holds ints.
    QCOMPARE(int(refusal.field), field);
    // Only a missing reference is shown with the error icon.
    QCOMPARE(refusal.critical, field == int(Field::Reference));
}

void TestBillRequestCheck::readsTheBoxesAsTyped_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<bool>("referenceRequired");
    QTest::addColumn<qint64>("billNumber");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<qint64>("persons");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("addOn");
    QTest::addColumn<qint64>("account"); // 0: none
    const QDate day(2026, 12, 12);
    // With no changes the values are those of typedBoxes, and account 5 survives because Credit is
    // ticked.
    QTest::addRow("as typed") << QStringList() << true << qint64(125) << day << qint64(2) << "10"
                              << "0" << qint64(5);
    // Blanks around the typed text are trimmed before reading, so " 126 " reads as 126.
    QTest::addRow("blanks around the boxes")
        << QStringList{"billNumber= 126 ", "date= 12/12/2026 ", "persons= 3 ", "discount= 12.5 "}
        << false << qint64(126) << day << qint64(3) << "12.5"
        << "0" << qint64(5);
    // Read as the panel's figures read them: a half goes to the even neighbour.
    QTest::addRow("a fraction of persons")
        << QStringList{"persons=2.5"} << false << qint64(125) << day << qint64(2) << "10"
        << "0" << qint64(5);
    // Empty percentage boxes read as 0, not as a refusal.
    QTest::addRow("empty percentages are none")
        << QStringList{"discount=", "addOn="} << false << qint64(125) << day << qint64(2) << "0"
        << "0" << qint64(5);
    // A zero discount needs no reference even when one is required, and add-on 5 alone does not
    // ask for one either.
    QTest::addRow("no discount needs no reference")
        << QStringList{"reference=", "discount=0", "addOn=5"} << true << qint64(125) << day
        << qint64(2) << "0"
        << "5" << qint64(5);
    // The account left in the list is not charged when Credit is not ticked.
    QTest::addRow("a cash bill has no account")
        << QStringList{"credit="} << false << qint64(125) << day << qint64(2) << "10"
        << "0" << qint64(0);
}

void TestBillRequestCheck::readsTheBoxesAsTyped()
{
    QFETCH(QStringList, changes);
    QFETCH(bool, referenceRequired);
    QFETCH(QString, discount);
    QFETCH(QString, addOn);
    BillSettings settings;
    settings.referenceRequired = referenceRequired;
    OrderEdit order;
    order.tableCode = 1;
    order.persons = 2;
    // Table 1 with two persons is passed through, and request.order must carry that table code
    // back.
    const BillRequestCheck::Result result = BillRequestCheck::read(changed(changes),
                                                                   order,
                                                                   settings);
    // On an unexpected refusal, the refusal's message is printed with the failure.
    QVERIFY2(!result.refusal,
             qPrintable(result.refusal.value_or(BillPreparation::Refusal()).message));
    const BillRequest &request = result.request;
    QTEST(request.billNumber, "billNumber");
    QTEST(request.date, "date");
    QTEST(request.persons, "persons");
    // Money values are compared as their four-decimal text, so 12.5 typed and 12.5 parsed match.
    QCOMPARE(request.discountPercent.format(4), Money::fromText(discount).format(4));
    QCOMPARE(request.addOnPercent.format(4), Money::fromText(addOn).format(4));
    QTEST(request.account.value_or(0), "account");
    QCOMPARE(request.order.tableCode, qint64(1));
    QCOMPARE(request.customerName, QString("Mr O'Neil"));
    // The reference is expected to be empty only in the row that blanks it.
    QCOMPARE(request.reference, changes.contains("reference=") ? QString() : QString("Manager"));
    QCOMPARE(request.kotNo, QString("K1"));
    QCOMPARE(request.tableTime, QString("07:45 PM"));
}

QTEST_GUILESS_MAIN(TestBillRequestCheck)
#include "tst_billrequestcheck.moc"
