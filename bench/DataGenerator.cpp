/*
 * Fills a company data file with reproducible test data: masters first, then bills, then whatever
 * a benchmark adds, such as running orders on tables. Each writing step seeds its own random
 * generator (seed, seed + 1, seed + 2), so one step's output doesn't depend on whether another
 * ran. Each step writes in one transaction committed at its end. Bills are written straight into
 * the bill table, and the bill store then settles their figures.
 */
#include "DataGenerator.h"

#include "BillStore.h"
#include "CompanyOpening.h"
#include "DataFile.h"
#include "Sql.h"
#include "TransactionGuard.h"

#include <QDate>
#include <QRandomGenerator>
#include <QSqlError>

DataGenerator::DataGenerator(const QSqlDatabase &db, Size size, quint32 seed)
    : m_db(db)
    , m_size(size)
    , m_seed(seed)
{}

void DataGenerator::createFile(const QString &path,
                               Size size,
                               const std::function<void(DataGenerator &)> &more)
{
    CompanyOpening::createDataFile(path, false);
    QSqlDatabase db = DataFile::openExisting(path);
    {
        DataGenerator generator(db, size);
        generator.writeMasters();
        generator.writeBills();
        if (more)
            more(generator);
    }
    DataFile::close(db);
}

void DataGenerator::writeMasters()
{
    QRandomGenerator random(m_seed);
    TransactionGuard transaction(m_db);
    for (int g = 1; g <= m_size.groups; ++g)
        Sql::exec(m_db,
                  "INSERT INTO itmgrp (gcode, gname) VALUES (?, ?)",
                  {g, QString("Group %1").arg(g)});
    // Items cycle through groups: with 12 groups, item 1 goes to group 2 and item 12 to group 1.
    // About a third carry no sales tax, and rates run from 20 to 419.
    for (int i = 1; i <= m_size.items; ++i) {
        Sql::exec(m_db,
                  "INSERT INTO itmmast (icode, iname, igroup, rate, stax, unit) VALUES (?, ?, ?, "
                  "?, ?, 'Plate')",
                  {i,
                   QString("Item %1").arg(i, 4, 10, QChar('0')),
                   1 + i % m_size.groups,
                   double(20 + random.bounded(400)),
                   random.bounded(3) == 0 ? 0 : 1});
    }
    for (int t = 1; t <= m_size.tables; ++t)
        Sql::exec(m_db,
                  "INSERT INTO tabmast (tcode, tno, flag, persons, disc) VALUES (?, ?, 0, 0, 0)",
                  {t, QString("Table %1").arg(t)});
    // Customer discounts are 0, 5 or 10 per cent.
    for (int c = 1; c <= m_size.customers; ++c)
        Sql::exec(m_db,
                  "INSERT INTO customer (cucode, cuname, discperc) VALUES (?, ?, ?)",
                  {c, QString("Customer %1").arg(c), double(random.bounded(3) * 5)});
    transaction.commit();
}

void DataGenerator::writeBills()
{
    QRandomGenerator random(m_seed + 1);
    // The bills span the given number of years up to a fixed last day; days is that span's length.
    const QDate first = QDate(2026, 12, 31).addYears(-m_size.years);
    const int days = int(first.daysTo(QDate(2026, 12, 31)));
    TransactionGuard transaction(m_db);
    QSqlQuery insert(m_db);
    insert.prepare(
        "INSERT INTO bill (billno, bdate, btime, persons, customer, tabno, item, qty, rate, "
        "amount, amount1, stax, disc, discper, addamt, addper, ref, ttime, ref1, KOTNo) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '07:30 PM', '', '')");
    QSqlQuery receipt(m_db);
    receipt.prepare("INSERT INTO rcpt1 (rcode, rcptno, regno, amount) VALUES (?, ?, ?, ?)");
    qint64 rows = 0;
    qint64 billNumber = 0;
    while (rows < m_size.billRows) {
        ++billNumber;
        // Three to twelve lines, cut at the remainder so that exactly billRows rows are written.
        const int lines = int(qMin<qint64>(3 + random.bounded(10), m_size.billRows - rows));
        // Dates rise with the bill number. With 10000 rows the divisor is 1429, so over 1461 days
        // bill 715 falls 731 days in; the cap keeps later bills on the last day.
        const QDate date = first.addDays(
            qMin<qint64>(days, billNumber * days / (m_size.billRows / 7 + 1)));
        // One bill in ten is on credit to a customer; the rest carry customer 0.
        const int customer = random.bounded(10) == 0 ? 1 + random.bounded(m_size.customers) : 0;
        const double discper = random.bounded(5) == 0 ? 10 : 0;
        const double addper = random.bounded(6) == 0 ? 5 : 0;
        const int persons = 1 + random.bounded(6);
        // A bill is prepared at one table at one moment: every line carries both.
        const QString time = QString("%1:%2:00")
                                 .arg(12 + random.bounded(11))
                                 .arg(random.bounded(60), 2, 10, QChar('0'));
        const int table = 1 + random.bounded(m_size.tables);
        double total = 0;
        for (int line = 0; line < lines; ++line) {
            const int item = 1 + random.bounded(m_size.items);
            const double qty = 1 + random.bounded(3);
            const double rate = 20 + random.bounded(400);
            const bool taxable = item % 3 != 0;
            const double value = qty * rate;
            const double disc = value * discper / 100;
            // Tax is 5 per cent after discount on taxable lines; on the others it is minus 5 per
            // cent of the discount. For qty 2, rate 100 and a 10 per cent discount: value 200,
            // disc 20, stax 9, adding 189 to total.
            const double stax = taxable ? (value - disc) * 5 / 100 : -disc * 5 / 100;
            const double addamt = value * addper / 100;
            total += value + stax - disc + addamt;
            insert.addBindValue(billNumber);
            insert.addBindValue(date.toString(Qt::ISODate));
            insert.addBindValue(time);
            insert.addBindValue(persons);
            insert.addBindValue(customer);
            insert.addBindValue(table);
            insert.addBindValue(item);
            insert.addBindValue(qty);
            insert.addBindValue(rate);
            // amount holds the non-taxable value and amount1 the taxable one.
            insert.addBindValue(taxable ? 0.0 : value);
            insert.addBindValue(taxable ? value : 0.0);
            insert.addBindValue(stax);
            insert.addBindValue(disc);
            insert.addBindValue(discper);
            insert.addBindValue(addamt);
            insert.addBindValue(addper);
            if (!insert.exec())
                throw DbError::fromSql(insert.lastError());
        }
        rows += lines;
        // About half of the credit bills get a receipt for the whole total or half of it, with all
        // three numbers set to the bill number.
        if (customer != 0 && random.bounded(2) == 0) {
            receipt.addBindValue(billNumber);
            receipt.addBindValue(billNumber);
            receipt.addBindValue(billNumber);
            receipt.addBindValue(random.bounded(2) == 0 ? total : total / 2);
            if (!receipt.exec())
                throw DbError::fromSql(receipt.lastError());
        }
    }
    // Releases both prepared statements before the transaction commits.
    insert.finish();
    receipt.finish();
    transaction.commit();
    // The rows were written here, not by the store: their bills' figures follow.
    BillStore(m_db).settleAll();
}

void DataGenerator::occupyTables(int count, int firstTableLines, int otherLines)
{
    QRandomGenerator random(m_seed + 2);
    TransactionGuard transaction(m_db);
    for (int table = 1; table <= count; ++table) {
        Sql::exec(m_db,
                  "UPDATE tabmast SET flag = 1, persons = 4, ttime = '07:45 PM' WHERE tcode = ?",
                  {table});
        // Only table 1 takes firstTableLines; the others take otherLines, each line one unit of a
        // random item at rate 100.
        const int lines = table == 1 ? firstTableLines : otherLines;
        for (int line = 0; line < lines; ++line)
            Sql::exec(m_db,
                      "INSERT INTO bill1 (tabno, item, qty, rate, KOTNo) VALUES (?, ?, 1, 100, '')",
                      {table, 1 + random.bounded(m_size.items)});
    }
    transaction.commit();
}
