#pragma once

#include <QList>
#include <QString>

// A company moved from its data file to an empty database on a PostgreSQL server: the schema is
// made there and every table's rows copied in one transaction on the server, so that a copy that
// fails leaves the database as empty as it found it and the copy can simply be run again. Before
// the commit, every table's row count and every amount column's sum on the server are compared
// with the file's, read at the same moment of the file as the rows; a difference rolls it all
// back. The file is only read.
namespace CompanyCopy {

// Rows sent to the server in one statement: few round trips, statements of a sensible size.
constexpr int BatchRows = 500;

struct Table
{
    QString name;
    qint64 rows = 0;
};

struct Outcome
{
    QList<Table> tables; // in the order they were copied
    qint64 rows = 0;
    // Values that were empty or unreadable where the server keeps a date, a time or a number,
    // stored empty (NULL): the program reads an empty one as it read the file's.
    qint64 emptied = 0;
};

// Throws DbError: a data file that is missing, unreadable, damaged (11, naming the file and the
// first damage SQLite's check finds) or of another version than the program
// (ServerErrors::NotCurrent), a database that cannot be reached or is not empty
// (ServerErrors::NotEmpty), a value the server's column cannot hold (ServerErrors::BadValue,
// naming the table, the column and the file's row), a difference the check found
// (ServerErrors::CopyDiffers, naming the table and the column).
Outcome toServer(const QString &file, const QString &uri);

} // namespace CompanyCopy
