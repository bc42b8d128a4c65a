/*
 * Sets up the Transaction Entries tests on top of the orders fixture. The constructor seeds a
 * table named 101 and a room-service customer, points the shared app state at the fixture's
 * database with a signed-in user, copies two report layouts into the test's folder, then opens the
 * screen. makeHotel writes a separate hotel data file and records its path in the settings, so it
 * has to run before the screen that should see it is opened or reopened. openTable and text drive
 * and read whichever screen is open.
 */
#include "TransactionFixture.h"

#include "AppState.h"
#include "DataFile.h"
#include "Settings.h"
#include "Sql.h"
#include "TransactionEntryScreen.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>

TransactionFixture::TransactionFixture()
{
    // The table's name 101 matches the room name that makeHotel gives room code 1.
    Sql::execScript(
        db,
        "INSERT INTO tabmast (tcode, tno, flag, persons, disc) VALUES (3, '101', 0, 0, 0);"
        "INSERT INTO customer (cucode, cuname, discperc) VALUES (6, 'ROOM SERVICE', 2)");
    AppState::instance().DataConnection = db;
    AppState::instance().UserId = QStringLiteral("ORVAN");
    AppState::instance().UserRights = QStringLiteral(" SU");
    // The layouts live beside the program; the test's program folder gets its own copies.
    const QDir programFiles(qEnvironmentVariable("ORVAN_BIN_DIR"));
    for (const QString &layout : {QStringLiteral("Bill.rpt"), QStringLiteral("RcptMulti.rpt")})
        QFile::copy(programFiles.filePath(layout), filePath(layout));
    reopenScreen();
}

void TransactionFixture::reopenScreen()
{
    // On the first call screen is still null and the delete does nothing; later calls drop the old
    // screen so only one is live.
    delete screen;
    screen = new TransactionEntryScreen(db);
    screen->resize(1200, 700);
    screen->show();
    screen->activateWindow();
    // An inactive window only warns here; the fixture carries on regardless.
    if (!QTest::qWaitForWindowActive(screen))
        qWarning("the screen did not become the active window");
}

TransactionFixture::~TransactionFixture()
{
    delete screen;
    AppState::instance().DataConnection = QSqlDatabase();
}

void TransactionFixture::makeHotel(bool guestInRoom)
{
    const QString path = filePath("stayra.db");
    QSqlDatabase hotel = DataFile::openOrCreate(path);
    Sql::execScript(hotel,
                    "CREATE TABLE roommast (rocode INTEGER, roname TEXT);"
                    "CREATE TABLE checkin (roomno INTEGER, cname TEXT, fdisc REAL, status TEXT);"
                    "INSERT INTO roommast VALUES (1, '101')");
    // Without a guest, room 101 exists in roommast but has no checkin row.
    if (guestInRoom)
        Sql::exec(hotel, "INSERT INTO checkin VALUES (1, 'Anita Rao', 12.5, NULL)");
    DataFile::close(hotel);
    // The file is closed first, so the setting points at a finished file.
    WriteIniValue("Database", "StayraDSN", path);
}

void TransactionFixture::openTable(const QString &tableName)
{
    QTableView *list = screen->tableList();
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        // Matches the name in column 1; when no row carries it, nothing is opened and no error is
        // raised.
        if (list->model()->index(row, 1).data().toString() == tableName) {
            list->setCurrentIndex(list->model()->index(row, 1));
            screen->openSelectedTable();
            return;
        }
    }
}

QString TransactionFixture::text(const QString &objectName) const
{
    return screen->findChild<QLineEdit *>(objectName)->text();
}
