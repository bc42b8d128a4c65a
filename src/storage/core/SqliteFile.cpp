#include "SqliteFile.h"

#include <sqlite3.h>

namespace {

// Frees a prepared statement however the reading ends.
struct Statement
{
    sqlite3_stmt *handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

QVariant columnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(
                                              sqlite3_column_text(statement, column)),
                                          sqlite3_column_bytes(statement, column)));
    }
}

void bind(sqlite3_stmt *statement, int position, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        sqlite3_bind_int64(statement, position, value.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_bind_double(statement, position, value.toDouble());
        return;
    default:
        break;
    }
    if (value.isNull()) {
        sqlite3_bind_null(statement, position);
        return;
    }
    const QByteArray text = value.toString().toUtf8();
    sqlite3_bind_text(statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

} // namespace

SqliteFile::SqliteFile(const QString &path, Mode mode, int busyTimeoutMs)
    : m_path(path)
{
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                             : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (result != SQLITE_OK) {
        const DbError error = m_db ? lastError() : errorFor(result);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw error;
    }
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
}

SqliteFile::~SqliteFile()
{
    sqlite3_close(m_db);
}

QList<QVariantList> SqliteFile::rows(const QString &statement, const QVariantList &values) const
{
    Statement prepared;
    if (sqlite3_prepare_v2(m_db, statement.toUtf8().constData(), -1, &prepared.handle, nullptr)
        != SQLITE_OK)
        throw lastError();
    for (int i = 0; i < values.size(); ++i)
        bind(prepared.handle, i + 1, values[i]);
    QList<QVariantList> result;
    for (;;) {
        const int step = sqlite3_step(prepared.handle);
        if (step == SQLITE_DONE)
            return result;
        if (step != SQLITE_ROW)
            throw lastError();
        QVariantList row;
        for (int column = 0; column < sqlite3_column_count(prepared.handle); ++column)
            row.append(columnValue(prepared.handle, column));
        result.append(row);
    }
}

DbError SqliteFile::lastError() const
{
    return DbError(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), m_path);
}

DbError SqliteFile::errorFor(int resultCode) const
{
    return DbError(resultCode, QString::fromUtf8(sqlite3_errstr(resultCode)), m_path);
}
