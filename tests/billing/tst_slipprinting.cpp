#include "AppState.h"
#include "BillPrinting.h"
#include "BillSlipFixture.h"
#include "CounterPrintingKeys.h"
#include "Dialogs.h"
#include "EscPosDecoder.h"
#include "Settings.h"
#include "Sql.h"
#include "TestPrinter.h"

#include <QElapsedTimer>
#include <QTest>

// A bill printed at the counter when a receipt printer is set: the slip goes out from a worker
// thread, the counter goes on at once, and the outcome comes back to it.
class TestSlipPrinting : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theCounterGoesOnWhileThePrinterWorks();
    void aPrinterThatRefusesIsExplained();

private:
    std::unique_ptr<BillSlipFixture> m_fixture;
};

namespace {

int logRows(const QSqlDatabase &db)
{
    return Sql::scalar(db,
                       "SELECT count(*) FROM InvoicePrintRep WHERE RegNo = 7 AND Location = 1 "
                       "AND Mode = 1 AND USID = 'CASHIER'")
        .toInt();
}

} // namespace

void TestSlipPrinting::init()
{
    m_fixture = std::make_unique<BillSlipFixture>();
    AppState &state = AppState::instance();
    state.DataConnection = m_fixture->db;
    state.UserId = "CASHIER";
    state.CompanyName = "Hotel Blue Lotus";
    WriteIniValue(CounterPrintingKeys::SlipColumns, "42");
    WriteIniValue(CounterPrintingKeys::OpenDrawer, "1");
}

void TestSlipPrinting::cleanup()
{
    AppState::instance() = AppState();
    m_fixture.reset();
}

void TestSlipPrinting::theCounterGoesOnWhileThePrinterWorks()
{
    // The printer takes the job but answers nothing when asked for its paper, so the sender
    // waits half a second for it before the job counts as done.
    TestPrinter printer;
    WriteIniValue(CounterPrintingKeys::SlipPrinter, printer.address());
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!BillPrinting::tryPrint(m_fixture->db,
                                    BillSlipFixture::CashBill,
                                    InvoicePrintLog::Location::TransactionEntries));
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(logRows(m_fixture->db), 0);

    // Logged once the printer has the job, as a direct print is.
    QTRY_COMPARE_WITH_TIMEOUT(logRows(m_fixture->db), 1, 10000);
    QVERIFY(Dialogs::takeCalls().isEmpty());
    const EscPosDecoder::Result slip = EscPosDecoder::decode(printer.received());
    QCOMPARE(slip.error, QString());
    QCOMPARE(slip.lines.first().text.trimmed(), QString("Hotel Blue Lotus"));
    QVERIFY(slip.texts().contains("Cashier CASHIER"));
    QCOMPARE(slip.texts().filter("TOTAL").value(0).simplified(), QString("TOTAL 1330.00"));
    QCOMPARE(slip.events.filter("drawer").size(), 1);
}

void TestSlipPrinting::aPrinterThatRefusesIsExplained()
{
    const QString address = TestPrinter::closedAddress();
    WriteIniValue(CounterPrintingKeys::SlipPrinter, address);
    QVERIFY(!BillPrinting::tryPrint(m_fixture->db,
                                    BillSlipFixture::CashBill,
                                    InvoicePrintLog::Location::TransactionEntries));
    QList<Dialogs::Call> calls;
    QTRY_VERIFY_WITH_TIMEOUT(!(calls += Dialogs::takeCalls()).isEmpty(), 10000);
    QCOMPARE(calls.size(), 1);
    const QString text = calls.first().text;
    QVERIFY2(text.startsWith("Bill No. 7 is stored, but it was not printed:\nPrinter " + address),
             qPrintable(text));
    QVERIFY2(text.contains("Bill Correction") && text.contains("orvan-print bill 7"),
             qPrintable(text));
    QCOMPARE(logRows(m_fixture->db), 0);
}

QTEST_MAIN(TestSlipPrinting)
#include "tst_slipprinting.moc"
