#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// Writes a realistic company: items, groups, tables, customers, and bills of 3 to 12 lines
// spread over several years (some credit, some with discount or add-on), with receipts against
// part of the credit bills. Deterministic for a given seed.
class DataGenerator
{
public:
    struct Size
    {
        qint64 billRows = 10000;
        int items = 240;
        int groups = 12;
        int tables = 120;
        int customers = 60;
        int years = 4;
    };

    DataGenerator(const QSqlDatabase &db, Size size, quint32 seed = 2026);

    // A new company data file at path with the masters and the bills; more writes what else a
    // benchmark needs before the file is closed.
    static void createFile(const QString &path,
                           Size size,
                           const std::function<void(DataGenerator &)> &more = {});

    void writeMasters();
    void writeBills();
    // Table names are longer than three characters, which would make them hotel rooms.
    // Occupies tables 1..count with running orders, the first one holding firstTableLines lines.
    void occupyTables(int count, int firstTableLines, int otherLines);

private:
    QSqlDatabase m_db;
    Size m_size;
    quint32 m_seed;
};
