#pragma once

#include <QVariantMap>

// The door a record set's rows are written through when they belong to a table with rules of
// its own (a table's running order): the record set hands over the row as it was read and the
// columns changed, and the writer checks and writes them under those rules. A refusal or a
// failure throws DbError, and the record set keeps the change pending. Columns are named in
// lower case.
class RecordWriter
{
public:
    virtual ~RecordWriter() = default;

    // The new row's key.
    virtual qint64 insert(const QVariantMap &values) = 0;
    virtual void update(qint64 key, const QVariantMap &read, const QVariantMap &changes) = 0;
    virtual void remove(qint64 key, const QVariantMap &read) = 0;
};
