#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// orvan-migrate: a company's data file copied into an empty database on a PostgreSQL server.
//
//   orvan-migrate --from FILE.db --to postgresql://user@host:port/database
//
// The file is only read. The password is libpq's business (PGPASSWORD or ~/.pgpass): the
// command line never carries one. Success prints what was copied and returns 0; any failure
// leaves the server's database as it was, prints one line on the error stream and returns 1, or
// 2 for a command line that is wrong.
class MigrateCommandLine
{
public:
    enum ExitStatus { Success = 0, Failed = 1, Usage = 2 };

    MigrateCommandLine(QTextStream &out, QTextStream &err);

    // arguments without the program's name
    int run(const QStringList &arguments);

    static QString usage();

private:
    QTextStream &m_out;
    QTextStream &m_err;
};
