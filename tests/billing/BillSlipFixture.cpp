#include "BillSlipFixture.h"

#include "BillStore.h"
#include "Sql.h"

BillSlipFixture::BillSlipFixture()
{
    Sql::exec(db,
              "INSERT INTO itmmast (icode, iname, igroup, rate, stax) VALUES (3, ?, 1, 450.5, 1)",
              {longItemName()});
    Sql::execScript(
        db,
        "INSERT INTO bill (billno, bdate, btime, persons, customer, tabno, item, qty, rate, "
        "amount, amount1, stax, disc, discper, addamt, addper, ref, KOTNo) VALUES "
        "(7, '2024-03-05', '19:45:10', 2, 0, 1, 1, 2, 300, 0, 600, 27, 60, 10, 30, 5, '', '12'),"
        "(7, '2024-03-05', '19:45:10', 2, 0, 1, 2, 3, 100, 300, 0, 0, 30, 10, 15, 5, '', '12'),"
        "(7, '2024-03-05', '19:45:10', 2, 0, 1, 3, 1, 450.5, 0, 450.5, 20.2725, 45.05, 10, "
        "22.525, 5, '', '12'),"
        "(8, '2024-03-05', '20:10:00', 1, 5, 2, 2, 1, 100, 100, 0, 0, 0, 0, 0, 0, '', '');");
    // The rows were written here, not by the store: their bills' figures follow.
    BillStore(db).settleAll();
}

QString BillSlipFixture::longItemName()
{
    return QStringLiteral("Paneer Butter Masala with Cream and Kasuri Methi");
}

double BillSlipFixture::charged(qint64 billNo) const
{
    return Sql::scalar(db, "SELECT charged FROM billhead WHERE billno = ?", {billNo}).toDouble();
}
