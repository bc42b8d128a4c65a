#pragma once

#include "BillEdit.h"
#include "TestFolder.h"

#include <QSqlDatabase>

// A data file with three bills, at a fixed moment (5 March 2024, 19:45:10), signed in as
// MANAGER, a super user, with Tax % 5 and Amount per Person 100 in orvan.ini:
//   items 1 "Paneer Tikka" 300 (taxable) and 2 "Naan" 100; tables T1 (1) and T2 (2); account 5;
//   Bill 101 of 4 March, T1, 2 persons: Paneer Tikka 1 and Naan 1 (tax 15 on the first line);
//   Bill 102 of today, T2, 2 persons: the same two lines;
//   Bill 103 of today, T1, posted in Stayra: Naan 2.
class CorrectionFixture : public TestFolder
{
public:
    CorrectionFixture();
    ~CorrectionFixture();

    QSqlDatabase db;

    QVariant value(const QString &sql) const;
    int count(const QString &sql) const;
    // Every row of the tables (the bills, the audit tables and the snapshot unless told), to
    // tell that nothing changed.
    QString state(const QStringList &tables = {"bill", "modibill", "delbill", "tmpbill"}) const;
    // The bill's header and lines as the screen would hand them to Update, nothing changed.
    BillEdit unchangedEdit(const StoredBill &bill) const;
    void signInAs(const QString &rights) const;
};
