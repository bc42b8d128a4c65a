#include "AppState.h"
#include "BillStore.h"
#include "ChildWindow.h"
#include "Dialogs.h"
#include "DrillDownRequest.h"
#include "MainWindow.h"
#include "PreviewGridModel.h"
#include "ReportPreviewWindow.h"
#include "ReportRequestScreen.h"
#include "ReportRowSet.h"
#include "ReportScreenFixture.h"
#include "ScreenDriver.h"
#include "Sql.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>

namespace {

// The preview of the Debtor Report for the evening: bills 103, 104 and 105.
ReportPreviewWindow *debtorPreview(const ReportScreenFixture &fixture)
{
    ReportScreenFixture::click(fixture.open("frmDebtRep"), "cmdPreview");
    ReportPreviewWindow *preview = fixture.lastPreview();
    if (!preview)
        qFatal("no preview opened");
    preview->grid()->setFocus();
    return preview;
}

QStringList column(const ReportPreviewWindow *preview, int column)
{
    QStringList cells;
    for (int row = 0; row < preview->model()->rowCount(); ++row)
        cells << preview->model()->cellText(row, column);
    return cells;
}

void selectCell(ReportPreviewWindow *preview, int row, int column)
{
    preview->grid()->setCurrentIndex(preview->model()->index(row, column));
}

void key(ReportPreviewWindow *preview, Qt::Key key)
{
    QTest::keyClick(preview->grid(), key);
}

void clickHeading(ReportPreviewWindow *preview, int column)
{
    QHeaderView *header = preview->grid()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// A summary's preview over the period, the given row selected.
ReportPreviewWindow *summaryPreview(const ReportScreenFixture &fixture,
                                    const QString &formName,
                                    const QString &from,
                                    const QString &to,
                                    int row)
{
    ReportRequestScreen *screen = fixture.open(formName);
    ReportScreenFixture::typeInto(screen, "txtFields(4)", from);
    ReportScreenFixture::typeInto(screen, "txtFields(5)", to);
    ReportScreenFixture::click(screen, "cmdPreview");
    ReportPreviewWindow *preview = fixture.lastPreview();
    if (!preview)
        qFatal("no summary preview opened");
    preview->grid()->setFocus();
    selectCell(preview, row, 1);
    return preview;
}

} // namespace

// The preview grid on the real widgets: its rows and totals, sort, the condition of F5, F6 and
// the drill-down into Bill Correction.
class TestPreviewWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Orvan")); }
    void rowsBlankRowAndTotals();
    void sortOnAHeadingClick();
    void conditionOnTheSelectedColumn();
    void refreshReadsTheDataFileAgain();
    void drillDownIntoBillCorrection();
    void drillDownWhereThereIsNoBill_data();
    void drillDownWhereThereIsNoBill();
    void drillDownRespectsTheRights();
    void closingResetsTheCode();
    void drillDownIntoAnOpenReportScreen();
    void summaryDrillsDown_data();
    void summaryDrillsDown();
    void summaryRowWithNothingBehind_data();
    void summaryRowWithNothingBehind();
};

void TestPreviewWindow::rowsBlankRowAndTotals()
{
    ReportScreenFixture fixture;
    ReportPreviewWindow *preview = debtorPreview(fixture);
    QCOMPARE(preview->windowTitle(), QString("Debtor Report"));
    QCOMPARE(preview->findChild<QLabel *>("lblHead")->text(),
             QString("Debtor Report from 05/03/2024 To 05/03/2024 Time from 0:00: To 23:59"));
    // Three bills: five rows, the fourth blank, the last the totals.
    QCOMPARE(preview->model()->rowCount(), 5);
    QCOMPARE(column(preview, 0), QStringList({"103", "104", "105", "", ""}));
    QCOMPARE(column(preview, 6), QStringList({"220.00", "120.00", "189.00", "", "529.00"}));
    QCOMPARE(column(preview, 10), QStringList({"10.00", "0.00", "-20.00", "", "-10.00"}));
    // A column of names is never summed, though the Debtor Report's list names it.
    QCOMPARE(column(preview, 5).last(), QString());
    QCOMPARE(preview->model()
                     ->data(preview->model()->index(4, 6), Qt::TextAlignmentRole)
                     .value<Qt::Alignment>()
                 & Qt::AlignRight,
             Qt::AlignRight);
    QCOMPARE(preview->grid()->currentIndex(), preview->model()->index(0, 0));
    // The whole of the window in the main window's work area, from its top left corner.
    QCOMPARE(preview->parentWidget()->pos(), QPoint(0, 0));
}

void TestPreviewWindow::sortOnAHeadingClick()
{
    ReportScreenFixture fixture;
    ReportPreviewWindow *preview = debtorPreview(fixture);
    clickHeading(preview, 6); // Bill Amount
    QCOMPARE(column(preview, 0), QStringList({"104", "105", "103", "", ""}));
    QCOMPARE(column(preview, 6).last(), QString("529.00"));
    QCOMPARE(preview->grid()->currentIndex().column(), 6);
    // Every click sorts ascending; "3 Star Caterers" first, and still no total of names.
    clickHeading(preview, 5);
    clickHeading(preview, 5);
    QCOMPARE(column(preview, 5),
             QStringList({"3 Star Caterers", "Sharma Traders", "Verma & Sons", "", ""}));
}

void TestPreviewWindow::conditionOnTheSelectedColumn()
{
    ReportScreenFixture fixture;
    ReportPreviewWindow *preview = debtorPreview(fixture);
    selectCell(preview, 0, 6);
    Dialogs::queueAnswer(QStringLiteral("> 150"));
    key(preview, Qt::Key_F5);
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().kind, Dialogs::Kind::Input);
    QCOMPARE(calls.first().text, QString("Condition ? "));
    QCOMPARE(column(preview, 0), QStringList({"103", "105", "", ""}));
    QCOMPARE(column(preview, 6).last(), QString("409.00"));
    // A date column takes a date as typed; "and" joins a second condition on any column.
    selectCell(preview, 0, 1);
    Dialogs::queueAnswer(QStringLiteral("= 05/03/2024 and cuname like 'sh*'"));
    key(preview, Qt::Key_F5);
    QCOMPARE(column(preview, 0), QStringList({"103", "", ""}));
    // A condition that names its own column is taken as typed, whichever column is selected.
    selectCell(preview, 0, 6);
    Dialogs::queueAnswer(QStringLiteral("cuname like '*s' and tottax > 5"));
    key(preview, Qt::Key_F5);
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    QCOMPARE(column(preview, 0), QStringList({"103", "105", "", ""}));
    selectCell(preview, 0, 1);
    Dialogs::queueAnswer(QStringLiteral("= 05/03/2024 and cuname like 'sh*'"));
    key(preview, Qt::Key_F5);
    // A condition that does not parse says why and changes nothing.
    Dialogs::queueAnswer(QStringLiteral(">> 5"));
    key(preview, Qt::Key_F5);
    const QStringList messages = ScreenDriver::takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith("The condition \"bdate >> 5\" is not understood."),
             qPrintable(messages.first()));
    QCOMPARE(column(preview, 0), QStringList({"103", "", ""}));
    // An empty answer is a change of mind.
    Dialogs::queueAnswer(QString());
    key(preview, Qt::Key_F5);
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    QCOMPARE(column(preview, 0), QStringList({"103", "", ""}));
}

void TestPreviewWindow::refreshReadsTheDataFileAgain()
{
    ReportScreenFixture fixture;
    ReportPreviewWindow *preview = debtorPreview(fixture);
    selectCell(preview, 0, 6);
    Dialogs::queueAnswer(QStringLiteral("> 200"));
    key(preview, Qt::Key_F5);
    QCOMPARE(column(preview, 0), QStringList({"103", "", ""}));
    Sql::exec(fixture.db,
              "INSERT INTO bill (billno, bdate, btime, persons, customer, tabno, item, qty, rate, "
              "amount) VALUES (109, '2024-03-05', '22:45:00', 2, 1, 3, 2, 1, 75, 75)");
    BillStore(fixture.db).settleAll();
    key(preview, Qt::Key_F6);
    QCOMPARE(column(preview, 0), QStringList({"103", "104", "105", "109", "", ""}));
    QCOMPARE(column(preview, 6).last(), QString("604.00"));
    // A data file that fails: the number, two blanks and the description; the rows stay.
    Sql::exec(fixture.db, "ALTER TABLE tabmast RENAME TO tables_gone");
    key(preview, Qt::Key_F6);
    const QStringList messages = ScreenDriver::takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QRegularExpression("^\\d+  no such table")),
             qPrintable(messages.first()));
    QCOMPARE(preview->model()->dataRowCount(), 4);
}

void TestPreviewWindow::drillDownIntoBillCorrection()
{
    ReportScreenFixture fixture;
    ReportPreviewWindow *preview = debtorPreview(fixture);
    selectCell(preview, 1, 3);
    key(preview, Qt::Key_Return);
    QCOMPARE(BillCorrectionStandIn::openedOn, QList<qint64>{104});
    QVERIFY(!DrillDownRequest::instance().pending);
    QMdiSubWindow *active = fixture.window->workArea()->activeSubWindow();
    QCOMPARE(ChildWindow::screenIn(active)->objectName(), QString("frmBill"));
    // Bill Correction already open comes forward and moves to the bill; no code is left for
    // another screen.
    selectCell(preview, 2, 0);
    const QPoint cell = preview->grid()->visualRect(preview->model()->index(2, 0)).center();
    QTest::mouseClick(preview->grid()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(preview->grid()->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(BillCorrectionStandIn::openedOn, QList<qint64>{104});
    QCOMPARE(BillCorrectionStandIn::movedTo.size(), 1);
    QVERIFY(BillCorrectionStandIn::movedTo.first() != 104);
    QCOMPARE(DrillDownRequest::instance().code, 0);
}

void TestPreviewWindow::drillDownWhereThereIsNoBill_data()
{
    QTest::addColumn<int>("row");
    QTest::addRow("the blank row") << 3;
    QTest::addRow("the totals row") << 4;
}

void TestPreviewWindow::drillDownWhereThereIsNoBill()
{
    QFETCH(int, row);
    ReportScreenFixture fixture;
    ReportPreviewWindow *preview = debtorPreview(fixture);
    selectCell(preview, row, 0);
    key(preview, Qt::Key_Return);
    QCOMPARE(ScreenDriver::takeMessages(), QStringList{"Record Not Available"});
    QVERIFY(BillCorrectionStandIn::openedOn.isEmpty());
}

void TestPreviewWindow::drillDownRespectsTheRights()
{
    ReportScreenFixture fixture;
    ReportPreviewWindow *preview = debtorPreview(fixture);
    AppState::instance().ModuleRights = " 21"; // the Debtor Report and nothing else
    key(preview, Qt::Key_Return);
    QCOMPARE(ScreenDriver::takeMessages(),
             QStringList{"Your rights do not include Bill Corrections."});
    QVERIFY(BillCorrectionStandIn::openedOn.isEmpty());
}

void TestPreviewWindow::closingResetsTheCode()
{
    ReportScreenFixture fixture;
    ReportPreviewWindow *preview = debtorPreview(fixture);
    DrillDownRequest::instance().code = 104;
    key(preview, Qt::Key_Escape);
    ReportScreenFixture::settle();
    QVERIFY(fixture.previews().isEmpty());
    QCOMPARE(DrillDownRequest::instance().code, 0);
}

// A summary's drill-down into Daily Sale while the user has Daily Sale open on other choices:
// the preview is for the request, the open screen is left as it was, nothing stays pending.
void TestPreviewWindow::drillDownIntoAnOpenReportScreen()
{
    ReportScreenFixture fixture;
    ReportRequestScreen *open = fixture.open("frmDailyRep");
    ReportScreenFixture::typeInto(open, "txtFields(4)", "01/03/2024");
    ReportScreenFixture::click(open, "Op2"); // cash
    ReportPreviewWindow *anchor = debtorPreview(fixture);
    DrillDownRequest &drill = DrillDownRequest::instance();
    drill.firstDate = QDate(2024, 3, 5);
    drill.lastDate = QDate(2024, 3, 5);
    drill.code = 0;
    drill.pending = true;
    ReportRequestScreen::previewForDrillDown("frmDailyRep", anchor);
    QVERIFY(!drill.pending);
    ReportPreviewWindow *preview = fixture.lastPreview();
    QVERIFY(preview != anchor);
    QCOMPARE(preview->windowTitle(), QString("Daily Report"));
    QCOMPARE(column(preview, 0), QStringList({"101", "102", "103", "104", "105", "", ""}));
    QCOMPARE(preview->findChild<QLabel *>("lblHead")->text(),
             QString("Sale Report from 05/03/2024 To 05/03/2024 Time from  To "));
    QCOMPARE(ReportScreenFixture::box(open, "txtFields(4)")->text(), QString("01/03/2024"));
    QCOMPARE(open->request().payment, ReportRequest::Payment::Cash);
    // With nothing pending, nothing happens.
    const int windows = int(fixture.previews().size());
    ReportRequestScreen::previewForDrillDown("frmDailyRep", anchor);
    QCOMPARE(int(fixture.previews().size()), windows);
}

void TestPreviewWindow::summaryDrillsDown_data()
{
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("bills");
    QTest::addRow("table summary, T2: Table wise Sale")
        << "frmTableSumm"
        << "05/03/2024"
        << "05/03/2024" << 1 << "Table wise Sale"
        << "Table wise Sale Report from 05/03/2024 to 05/03/2024"
        << QStringList{"102", "102", "105", "", ""};
    QTest::addRow("item summary, Dosa: Item wise Sale over the summary's period")
        << "frmItemSumm"
        << "02/03/2024"
        << "06/03/2024" << 0 << "Item wise Sale"
        << "Item wise Sale Report from 02/03/2024 to 06/03/2024"
        << QStringList{"107", "101", "102", "104", "106", "", ""};
    QTest::addRow("date summary, the 6th: Daily Sale of that whole day")
        << "frmDateSumm"
        << "02/03/2024"
        << "06/03/2024" << 2 << "Daily Report"
        << "Sale Report from 06/03/2024 To 06/03/2024 Time from  To " << QStringList{"106", "", ""};
    QTest::addRow("date chart, the 2nd: Daily Sale") << "frmDateChart"
                                                     << "02/03/2024"
                                                     << "06/03/2024" << 0 << "Daily Report"
                                                     << "Sale Report from 02/03/2024 To "
                                                        "02/03/2024 Time from  To "
                                                     << QStringList{"107", "", ""};
}

// Enter on a summary row opens the detail report for the row's code or date over the period
// the summary was built for, in a preview of its own; nothing is left pending.
void TestPreviewWindow::summaryDrillsDown()
{
    QFETCH(QString, formName);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, row);
    QFETCH(QString, caption);
    QFETCH(QString, heading);
    QFETCH(QStringList, bills);
    ReportScreenFixture fixture;
    ReportPreviewWindow *summary = summaryPreview(fixture, formName, from, to, row);
    key(summary, Qt::Key_Return);
    QVERIFY(ScreenDriver::takeMessages().isEmpty());
    ReportPreviewWindow *detail = fixture.lastPreview();
    QVERIFY(detail != summary);
    QCOMPARE(detail->windowTitle(), caption);
    QCOMPARE(detail->findChild<QLabel *>("lblHead")->text(), heading);
    const int billColumn = caption == QLatin1String("Daily Report") ? 0 : 2;
    QCOMPARE(column(detail, billColumn), bills);
    QVERIFY(!DrillDownRequest::instance().pending);
    QVERIFY(BillCorrectionStandIn::openedOn.isEmpty());
}

void TestPreviewWindow::summaryRowWithNothingBehind_data()
{
    QTest::addColumn<QString>("formName");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("messages");
    QTest::addRow("table summary, the blank row")
        << "frmTableSumm" << 3 << QStringList{"Record Not Available"};
    QTest::addRow("item summary, the totals row")
        << "frmItemSumm" << 3 << QStringList{"Record Not Available"};
    QTest::addRow("date summary, the totals row")
        << "frmDateSumm" << 4 << QStringList{"Record Not Available"};
    QTest::addRow("day summary: nothing behind a weekday") << "frmDaySumm" << 0 << QStringList{};
}

void TestPreviewWindow::summaryRowWithNothingBehind()
{
    QFETCH(QString, formName);
    QFETCH(int, row);
    QFETCH(QStringList, messages);
    ReportScreenFixture fixture;
    ReportPreviewWindow *summary = summaryPreview(fixture, formName, "02/03/2024", "06/03/2024", row);
    const int windows = int(fixture.previews().size());
    key(summary, Qt::Key_Return);
    QCOMPARE(ScreenDriver::takeMessages(), messages);
    QCOMPARE(int(fixture.previews().size()), windows);
    QVERIFY(!DrillDownRequest::instance().pending);
}

QTEST_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
