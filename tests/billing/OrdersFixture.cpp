#include "OrdersFixture.h"

#include "DataFile.h"
#include "Sql.h"

OrdersFixture::OrdersFixture()
{
    dataSource = createDataFile("orders.db");
    db = DataFile::openExisting(dataSource);
    Sql::execScript(db,
                    "INSERT INTO itmmast (icode, iname, igroup, rate, stax) VALUES "
                    "(1, 'Paneer Tikka', 1, 300, 1), (2, 'Naan', 1, 100, 0);"
                    "INSERT INTO tabmast (tcode, tno, flag, persons, ttime, disc) VALUES "
                    "(1, 'T1', 1, 2, '07:45 PM', 0), (2, 'T2', 0, 0, '', 5);"
                    "INSERT INTO customer (cucode, cuname, discperc) VALUES (5, 'O''Brien', 7.5);"
                    // the order was taken at older rates: bills use the master's
                    "INSERT INTO bill1 (tabno, item, qty, rate, KOTNo) VALUES "
                    "(1, 1, 1, 280, 'K1'), (1, 2, 1, 90, 'K1');");
}

OrdersFixture::~OrdersFixture()
{
    DataFile::close(db);
}

int OrdersFixture::count(const QString &sql) const
{
    return Sql::scalar(db, sql).toInt();
}
