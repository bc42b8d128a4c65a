/*
 * Bills one awkward order at the counter through the order panel, then reads the same bill back
 * from every place that reports it and compares each against the one expected charged amount. Each
 * data row's order is written straight into item master and bill1 for table 1, one item per line.
 * The screen is then reopened and the bill is entered and printed to a PDF file. After that it is
 * posted to a fake Tally server and looked up in two reports and the receipt store. The small
 * helpers turn every source's figure into the same two-decimal text, so all comparisons are plain
 * string equality.
 */
#include "BillPrinting.h"
#include "DbError.h"
#include "FakeTallyServer.h"
#include "OrderPanel.h"
#include "PdfText.h"
#include "ReceiptStore.h"
#include "ReportBuild.h"
#include "ReportDefinition.h"
#include "ReportRowSet.h"
#include "ReportsFixture.h"
#include "ScreenDriver.h"
#include "Settings.h"
#include "Sql.h"
#include "TallyExport.h"
#include "TransactionEntryScreen.h"
#include "TransactionFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// The bill number is typed into the panel and then used to find the bill in the stored header,
// both reports, the Tally post and the pending receipt.
constexpr qint64 BillNo = 501;
// The customer code inserted for 'Cross Check Ltd'; the outstanding report and the receipt lookup
// are both filtered by it.
constexpr qint64 Account = 8;

// Goes through Money rather than QString::number, so a double read from the database or a report
// prints with exactly two decimals, like the panel text and the data column.
QString amount(const QVariant &value)
{
    return Money::fromDouble(value.toDouble()).format(2);
}

// The bill's row in a report's rows; its amount in the column named.
QString reportAmount(const QSqlDatabase &db,
                     const QString &name,
                     const QString &words,
                     const QString &column)
{
    // The report is built from its definition and a request made from the words, for example
    // "from=05/03/2024 to=05/03/2024 notime".
    const ReportDefinition &report = ReportsFixture::report(name);
    const std::shared_ptr<ReportRowSet> rows
        = ReportBuild::BuildReportQuery(db, report, ReportsFixture::request(report, words));
    // The column is found by name in the row set, so the report's column order does not matter.
    const int field = int(rows->columnNames().indexOf(column));
    for (int row = 0; row < rows->rowCount(); ++row) {
        // Rows are matched on their first column against the bill number; the first match wins.
        if (rows->value(row, 0).toLongLong() == BillNo)
            return amount(rows->value(row, field));
    }
    // Returned in place of an amount, so a failed QCOMPARE shows which report lacked the bill
    // instead of an empty string.
    return QStringLiteral("(not in %1)").arg(name);
}

// What the voucher debits the party: its first amount, negative.
QString tallyAmount(const QByteArray &message)
{
    // Only the first <AMOUNT> element in the request body is captured.
    const QRegularExpressionMatch first
        = QRegularExpression(QStringLiteral("<AMOUNT>([^<]*)</AMOUNT>")).match(message);
    // That amount is negated before formatting, so the voucher's figure reads as the positive
    // amount charged.
    return (-Money::fromText(first.captured(1))).format(2);
}

} // namespace

// The awkward bills, each billed at the counter: the order panel, the stored bill, the printed
// bill, Daily Sale, Outstanding Bills, the receipt's due and the Tally voucher all say the same
// amount, the amount charged. Tax 5 % above 100 a head.
class TestBillCrossCheck : public QObject
{
    Q_OBJECT
private slots:
    void everyoneSaysTheSameAmount_data();
    void everyoneSaysTheSameAmount();
};

void TestBillCrossCheck::everyoneSaysTheSameAmount_data()
{
    QTest::addColumn<QString>("lines"); // quantity x rate, "t" for a taxable item
    QTest::addColumn<QString>("persons");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("addOn");
    // The single expected figure, as two-decimal text, that every source must show.
    QTest::addColumn<QString>("charged");

    QTest::addRow("fractional quantity, a tiny add-on") << "1.003x101.19"
                                                        << "1"
                                                        << ""
                                                        << "0.0054"
                                                        << "101.00";
    QTest::addRow("lines adding up to a half cent") << "1x286.975"
                                                    << "1"
                                                    << ""
                                                    << ""
                                                    << "287.00";
    QTest::addRow("a figure ending in a half cent") << "1.5x33.33"
                                                    << "1"
                                                    << ""
                                                    << ""
                                                    << "50.00";
    QTest::addRow("per-person tax, discount and add-on together") << "1x300t,1x100"
                                                                  << "2"
                                                                  << "10"
                                                                  << "2.5"
                                                                  << "383.00";
    QTest::addRow("a line without tax on a taxed bill") << "3x33.35t,1x19.99"
                                                        << "1"
                                                        << "7.5"
                                                        << ""
                                                        << "116.00";
}

void TestBillCrossCheck::everyoneSaysTheSameAmount()
{
    QFETCH(QString, lines);
    QFETCH(QString, persons);
    QFETCH(QString, discount);
    QFETCH(QString, addOn);
    QFETCH(QString, charged);
    TransactionFixture fixture;
    // These settings match the rule in the class comment: 5 % tax, counted above 100 a head.
    WriteIniValue("Database", "STax", "5");
    WriteIniValue("Database", "PerPerson", "100");
    WriteIniValue("Database", "Output", "1");
    Sql::exec(fixture.db,
              "INSERT INTO customer (cucode, cuname, discperc) VALUES (?, 'Cross Check Ltd', 0)",
              {Account});
    // The case's order on table 1, each line an item of its own at its rate.
    Sql::exec(fixture.db, "DELETE FROM bill1 WHERE tabno = 1");
    // The counter is incremented before use, so the items are 11, 12 and so on, one per order
    // line.
    qint64 item = 10;
    for (const QString &line : lines.split(u',')) {
        ++item;
        const double rate = line.section(u'x', 1).remove(u't').toDouble();
        Sql::exec(fixture.db,
                  "INSERT INTO itmmast (icode, iname, igroup, rate, stax) VALUES (?, ?, 1, ?, ?)",
                  {item, QStringLiteral("Item %1").arg(item), rate, line.endsWith(u't') ? 1 : 0});
        Sql::exec(fixture.db,
                  "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (1, ?, ?, ?)",
                  {item, line.section(u'x', 0, 0).toDouble(), rate});
    }
    // The screen is reopened only after the order rows and items exist, and only then is table T1
    // opened on it.
    fixture.reopenScreen();
    fixture.openTable("T1");
    OrderPanel *panel = fixture.screen->orderPanel();
    panel->findChild<QCheckBox *>("Check1")->click();
    auto *account = panel->findChild<QComboBox *>("cmbCustomer");
    account->setCurrentIndex(account->findText("Cross Check Ltd"));
    // Empty discount or add-on text leaves that box empty rather than typing 0.
    const QList<std::pair<const char *, QString>> typed = {{"Text1", persons},
                                                           {"Text2", QString::number(BillNo)},
                                                           {"Text3", "05/03/2024"},
                                                           {"txtDiscPerc", discount},
                                                           {"txtAddPerc", addOn}};
    for (const auto &[box, text] : typed)
        panel->findChild<QLineEdit *>(box)->setText(text);
    // The panel's total is read before the billing button is clicked.
    const QString onPanel = fixture.text("txtTotamt");
    const QString pdf = fixture.filePath("bill.pdf");
    // Printing is pointed at a file only for the billing click and is cleared right after it, so
    // the PDF can be read back for its total.
    BillPrinting::setPrintToFile(pdf);
    QTest::mouseClick(panel->findChild<QPushButton *>("BtnEnh2"), Qt::LeftButton);
    BillPrinting::setPrintToFile(QString());
    // No messages may have been raised while billing.
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());

    // The report period is the single day typed into Text3.
    const QString day = QStringLiteral("from=05/03/2024 to=05/03/2024");
    FakeTallyServer tally;
    const TallyPost post = TallyExport(fixture.db, {tally.address(), 10000}).PostBillToTally(BillNo);
    QVERIFY2(post.accepted(), qPrintable(post.message));
    const std::optional<PendingBill> pending = ReceiptStore(fixture.db).pendingBill(Account, BillNo);
    QVERIFY(pending);

    QCOMPARE(onPanel, charged);
    QCOMPARE(amount(
                 Sql::scalar(fixture.db, "SELECT charged FROM billhead WHERE billno = ?", {BillNo})),
             charged);
    // The printed text is passed through squeezed before searching for "Total " plus the amount,
    // and the whole PDF text is shown if it is not found.
    QVERIFY2(squeezed(pdfText(pdf)).contains("Total " + charged), qPrintable(pdfText(pdf)));
    QCOMPARE(reportAmount(fixture.db, "daily-sale", day + " notime", "totamt"), charged);
    QCOMPARE(reportAmount(fixture.db,
                          "outstanding",
                          day + QStringLiteral(" customer=%1").arg(Account),
                          "totamt"),
             charged);
    QCOMPARE(pending->due.format(2), charged);
    QCOMPARE(tallyAmount(tally.requests.first().body), charged);
}

QTEST_MAIN(TestBillCrossCheck)
#include "tst_billcrosscheck.moc"
