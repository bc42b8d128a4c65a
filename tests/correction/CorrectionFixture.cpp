#include "CorrectionFixture.h"

#include "AppState.h"
#include "BillStore.h"
#include "BillingKeys.h"
#include "Clock.h"
#include "DataFile.h"
#include "Numbers.h"
#include "Settings.h"
#include "Sql.h"

#include <QSqlRecord>
#include <QTime>

CorrectionFixture::CorrectionFixture()
{
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(19, 45, 10)));
    WriteIniValue(BillingKeys::TaxRate, "5");
    WriteIniValue(BillingKeys::PerPerson, "100");
    db = DataFile::openExisting(createDataFile("correction.db"));
    Sql::execScript(
        db,
        "INSERT INTO itmmast (icode, iname, igroup, rate, stax) VALUES "
        "(1, 'Paneer Tikka', 1, 300, 1), (2, 'Naan', 1, 100, 0);"
        "INSERT INTO tabmast (tcode, tno, flag) VALUES (1, 'T1', 0), (2, 'T2', 0);"
        "INSERT INTO customer (cucode, cuname) VALUES (5, 'Sharma Traders');"
        "INSERT INTO bill (billno, bdate, btime, persons, customer, tabno, item, qty, rate, "
        "amount, amount1, stax, disc, discper, addamt, addper, ref, ttime, ref1, KOTNo, "
        "PostedStayra) VALUES "
        "(101, '2024-03-04', '20:10:00', 2, 0, 1, 1, 1, 300, 0, 300, 15, 0, 0, 0, 0, 'Guest', "
        "'07:45 PM', '', 'K1', 0), "
        "(101, '2024-03-04', '20:10:00', 2, 0, 1, 2, 1, 100, 100, 0, 0, 0, 0, 0, 0, 'Guest', "
        "'07:45 PM', '', 'K1', 0), "
        "(102, '2024-03-05', '19:30:00', 2, 0, 2, 1, 1, 300, 0, 300, 15, 0, 0, 0, 0, 'Guest', "
        "'07:05 PM', '', 'K2', 0), "
        "(102, '2024-03-05', '19:30:00', 2, 0, 2, 2, 1, 100, 100, 0, 0, 0, 0, 0, 0, 'Guest', "
        "'07:05 PM', '', 'K2', 0), "
        "(103, '2024-03-05', '19:40:00', 2, 0, 1, 2, 2, 100, 200, 0, 0, 0, 0, 0, 0, 'Room 4', "
        "'07:30 PM', '', 'K3', 1)");
    // The rows were written here, not by the store: their bills' figures follow.
    BillStore(db).settleAll();
    signInAs(" SU");
}

CorrectionFixture::~CorrectionFixture()
{
    AppState::instance() = AppState();
    DataFile::close(db);
    Clock::clearFixed();
}

void CorrectionFixture::signInAs(const QString &rights) const
{
    AppState &state = AppState::instance();
    state.DataConnection = db;
    state.UserId = QStringLiteral("MANAGER");
    state.UserRights = rights;
    state.CompanyName = QStringLiteral("Hotel Blue Lotus");
}

QVariant CorrectionFixture::value(const QString &sql) const
{
    return Sql::scalar(db, sql);
}

int CorrectionFixture::count(const QString &sql) const
{
    return value(sql).toInt();
}

QString CorrectionFixture::state(const QStringList &tables) const
{
    QString text;
    for (const QString &table : tables) {
        QSqlQuery rows(db);
        if (!rows.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(table)))
            continue; // the snapshot is built by the first opening
        text += table + u'\n';
        while (rows.next()) {
            for (int column = 0; column < rows.record().count(); ++column)
                text += rows.value(column).toString() + u'|';
            text += u'\n';
        }
    }
    return text;
}

BillEdit CorrectionFixture::unchangedEdit(const StoredBill &bill) const
{
    const BillHeader &header = bill.header;
    BillEdit edit;
    edit.billNo = header.billNo;
    edit.date = QDate::fromString(header.date, Qt::ISODate).toString("dd/MM/yyyy");
    edit.time = QTime::fromString(header.time, "HH:mm:ss").toString("h:mm:ss");
    edit.persons = QString::number(header.persons);
    edit.discountPercent = Numbers::leadingNumberText(header.discountPercent.format(4));
    edit.addOnPercent = Numbers::leadingNumberText(header.addOnPercent.format(4));
    edit.reference = header.reference;
    edit.kotNo = header.kotNo;
    edit.tableTime = header.tableTime;
    edit.table = header.table;
    edit.customer = header.customer;
    edit.lines = bill.lines;
    return edit;
}
