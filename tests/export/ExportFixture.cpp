/*
 * Builds a test company file with a fixed set of customers and sales rows, plus a small Ledgra
 * data file for exports to write into. The constructor replaces the customer table and inserts
 * bill rows directly, then has BillStore settle them. After that it creates the Ledgra file and
 * records its path and accounts in the settings. Query helpers return rows as text for comparison;
 * the Ledgra helpers open and close that file on every call, so no connection to it stays open
 * between calls.
 */
#include "ExportFixture.h"

#include "BillStore.h"
#include "DataFile.h"
#include "LedgraKeys.h"
#include "Settings.h"
#include "Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Null values become empty strings, so in the joined text a NULL column and an empty-text column
// look the same.
QStringList queryRows(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query = Sql::exec(db, sql);
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << (query.value(i).isNull() ? QString()
                                               : Sql::plainValue(query.value(i)).toString());
        rows << values.join(u'|');
    }
    return rows;
}

} // namespace

ExportFixture::ExportFixture()
{
    // Replaces any existing customers, so the codes 0, 5, 7, 8 and 9 are the only ones present.
    dataPath = createDataFile("company.db");
    db = DataFile::openExisting(dataPath);
    Sql::execScript(
        db,
        "DELETE FROM customer;"
        "INSERT INTO customer (cucode, cuname, LedgraCode) VALUES (0, 'Cash', 1000), "
        "(5, 'Sharma & Sons', 1001), (7, 'O''Brien <Ltd>', 1002), (8, 'Café Ünal', 1003), "
        "(9, '   ', 0);"
        "INSERT INTO bill (billno, bdate, customer, amount, amount1, stax, disc, addamt, posted) "
        "VALUES (101, '2014-01-28', 5, 0, 100, 5, 0, 3, NULL),"
        "(106, '2014-01-28', 5, 19.5, 0, 0, 0, 0, 0),"
        "(102, '2014-01-28', 7, 150, 0, 0, 15, 0, 0),"
        "(102, '2014-01-28', 7, 0, 50, 10, 5, 0, 0),"
        "(107, '2014-01-28', -1, 999, 0, 9, 0, 0, 0),"
        "(103, '2014-01-29', 0, 60, 0, 0, 0, 0, 1),"
        "(104, '2014-01-29', 8, 80, 0, 0, 0, 0, 0),"
        "(105, '2014-02-05', 5, 50, 0, 2.5, 0, 0, 0)");
    // The rows were written here, not by the store: their bills' figures follow.
    BillStore(db).settleAll();
    // Placed in the fixture's own folder via filePath.
    ledgraPath = filePath("ledgra.db");
    createLedgraFile(ledgraPath);
}

ExportFixture::~ExportFixture()
{
    DataFile::close(db);
}

void ExportFixture::createLedgraFile(const QString &path) const
{
    // The Ledgra tables exist only in this created file.
    QSqlDatabase ledgra = DataFile::openOrCreate(path);
    Sql::execScript(ledgra,
                    "CREATE TABLE entype (code VARCHAR(1), lastno INTEGER, prefix VARCHAR(10));"
                    "CREATE TABLE trans (entype VARCHAR(1), recno INTEGER, tdate DATE, "
                    "vouch_no VARCHAR(20), accode INTEGER);"
                    "CREATE TABLE trans1 (ref INTEGER, accode INTEGER, amount REAL, "
                    "dr_cr VARCHAR(2), bnarrat VARCHAR(255));"
                    "INSERT INTO entype VALUES ('P', 7, 'PV'), ('S', 41, 'SV');"
                    "INSERT INTO trans VALUES ('P', 9, '2014-01-02', 'PV7', 4000);"
                    "INSERT INTO trans1 VALUES (9, 4001, 12, 'DR', 'opening')");
    DataFile::close(ledgra);
    // The file is closed before its path and the two fixed account numbers are written to the
    // settings.
    WriteIniValue(LedgraKeys::DataFile, path);
    WriteIniValue(LedgraKeys::SalesAccount, QString::number(SalesAccount));
    WriteIniValue(LedgraKeys::TaxAccount, QString::number(TaxAccount));
}

QStringList ExportFixture::rows(const QString &sql) const
{
    return queryRows(db, sql);
}

QStringList ExportFixture::ledgraRows(const QString &sql) const
{
    // A fresh connection is opened per query and closed once the rows are copied out.
    QSqlDatabase ledgra = DataFile::openExisting(ledgraPath);
    const QStringList result = queryRows(ledgra, sql);
    DataFile::close(ledgra);
    return result;
}

void ExportFixture::ledgraExec(const QString &statement) const
{
    QSqlDatabase ledgra = DataFile::openExisting(ledgraPath);
    Sql::exec(ledgra, statement);
    DataFile::close(ledgra);
}
