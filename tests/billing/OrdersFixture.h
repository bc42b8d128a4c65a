#pragma once

#include "TestFolder.h"

#include <QSqlDatabase>

// A data file with the few rows the order tests need: a taxable item of 300 (code 1), a
// non-taxable one of 100 (code 2), tables 1 and 2, a credit account 5 with a standing discount
// of 7.5 %; table 1 occupied by 2 persons with one line of each item.
class OrdersFixture : public TestFolder
{
public:
    OrdersFixture();
    ~OrdersFixture();

    QSqlDatabase db;
    QString dataSource; // the file's path, or the server database's address

    int count(const QString &sql) const;
};
