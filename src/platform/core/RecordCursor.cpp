/*
 * Presents one SQL table as a Qt table model. The record set is either read whole or, when read by
 * key, kept as a window of at most keyWindow keys whose values are fetched on first access. Edits
 * gather in m_pending for the current row. write turns them into an INSERT or UPDATE, or hands
 * them to the query's writer, and it runs whenever a move, requery, sort or new record leaves a
 * changed row. settlePending then rereads the row. In key mode, positions come from counts of keys
 * below the window start, cached in m_windowOffset and m_total and reset whenever the window is
 * replaced. After a delete the cursor rests on the gap (m_onDeleted) until the next move.
 */
#include "RecordCursor.h"

#include "DbError.h"
#include "Sql.h"
#include "SqlDialect.h"

#include <QSqlRecord>

#include <algorithm>

namespace {

// Every select puts the key first under this alias, so column 0 of a result is the key and the
// record's fields start at 1.
const QString keyName = QStringLiteral("orvan_key");

DbError noCurrentRecord()
{
    return DbError(0, QStringLiteral("There is no current record."));
}

DbError readByKey(const char *what)
{
    return DbError(0,
                   QStringLiteral("A record set read by key cannot be %1.").arg(QLatin1String(what)));
}

// Numbers by value, everything else as text without regard to case; empty values first.
bool lessThan(const QVariant &a, const QVariant &b)
{
    // Nulls sort first; two nulls compare as equal.
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    // A string never compares by value, so "10" sorts before "9" as text.
    const bool numbers = a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString
                         && a.canConvert<double>() && b.canConvert<double>();
    if (numbers)
        return a.toDouble() < b.toDouble();
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive) < 0;
}

} // namespace

RecordCursor::RecordCursor(QObject *parent)
    : QAbstractTableModel(parent)
{}

QString RecordCursor::quoted(const QString &name) const
{
    // The server keeps the names of tables made without quotes in lower case.
    QString text = SqlDialect::engineOf(m_db) == SqlDialect::Engine::PostgreSql ? name.toLower()
                                                                                : name;
    return u'"' + text.replace(u'"', QLatin1String("\"\"")) + u'"';
}

QString RecordCursor::keyColumn() const
{
    // Without a key column of its own, the engine's row key is used.
    return m_query.key.isEmpty() ? SqlDialect::rowKey(m_db) : quoted(m_query.key);
}

QString RecordCursor::selectText(bool keysOnly) const
{
    // For example: SELECT "id" AS orvan_key, name, rate FROM "items" WHERE (active = ?).
    QString text = QStringLiteral("SELECT %1 AS %2%3 FROM %4")
                       .arg(keyColumn(),
                            keyName,
                            keysOnly ? QString() : QStringLiteral(", ") + m_query.columns,
                            quoted(m_query.table));
    if (!m_query.where.isEmpty())
        text += QStringLiteral(" WHERE (") + m_query.where + u')';
    return text;
}

void RecordCursor::readColumns()
{
    // LIMIT 0 returns no rows but the result's field list, which gives the screen's columns in
    // order.
    QSqlQuery query = Sql::exec(m_db, selectText() + QStringLiteral(" LIMIT 0"), m_query.values);
    const QSqlRecord record = query.record();
    QHash<QString, std::pair<QString, QString>> declared;
    for (const SqlDialect::Column &column : SqlDialect::columnsOf(m_db, m_query.table))
        declared.insert(column.name.toLower(), {column.type, column.defaultValue.toString()});
    m_columns.clear();
    m_inTable.clear();
    for (int i = 1; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        const auto found = declared.constFind(name.toLower());
        const bool inTable = found != declared.constEnd();
        // A field not found in the table, such as a computed expression, gets an empty type (Kind
        // Other) and is marked not in the table, so write leaves it out.
        m_columns.append(inTable ? RecordColumn(name, found->first, found->second)
                                 : RecordColumn(name, QString(), QString()));
        m_inTable.append(inTable);
    }
}

QList<RecordCursor::Row> RecordCursor::readRows(const QString &extraWhere,
                                                const QVariantList &extraValues,
                                                bool keysOnly) const
{
    QString text = selectText(keysOnly);
    QVariantList values = m_query.values;
    // The extra condition follows the query's own condition, and its values follow the query's
    // values in the same order as the placeholders.
    if (!extraWhere.isEmpty()) {
        text += (m_query.where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "))
                + extraWhere;
        values += extraValues;
    }
    text += QStringLiteral(" ORDER BY ")
            + (m_query.orderBy.isEmpty() ? keyColumn() : m_query.orderBy);
    QSqlQuery query = Sql::exec(m_db, text, values);
    QList<Row> rows;
    while (query.next()) {
        Row row;
        row.key = query.value(0).toLongLong();
        // queryOrder records the order of reading, which clearSort restores.
        row.queryOrder = int(rows.size());
        row.loaded = !keysOnly;
        if (!keysOnly) {
            row.values.reserve(fieldCount());
            // Values run from result column 1 to fieldCount, because column 0 holds the key.
            for (int i = 1; i <= fieldCount(); ++i)
                row.values.append(Sql::plainValue(query.value(i)));
        }
        rows.append(row);
    }
    return rows;
}

QList<RecordCursor::Row> RecordCursor::readWindow(Window window, qint64 key) const
{
    QString text = selectText(true);
    QVariantList values = m_query.values;
    QString comparison;
    if (window == Window::After)
        comparison = QStringLiteral(" > ?");
    else if (window == Window::Before)
        comparison = QStringLiteral(" < ?");
    else if (window == Window::From)
        comparison = QStringLiteral(" >= ?");
    // The First and Last windows have no comparison; After, Before and From compare with the given
    // key.
    if (!comparison.isEmpty()) {
        text += (m_query.where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "))
                + keyColumn() + comparison;
        values << key;
    }
    // Read backwards from the far end, so that the index hands over the nearest keys first.
    const bool backwards = window == Window::Last || window == Window::Before;
    text += QStringLiteral(" ORDER BY %1%2 LIMIT %3")
                .arg(keyColumn(),
                     backwards ? QStringLiteral(" DESC") : QString(),
                     QString::number(m_query.keyWindow));
    QSqlQuery query = Sql::exec(m_db, text, values);
    QList<Row> rows;
    while (query.next()) {
        Row row;
        row.key = query.value(0).toLongLong();
        row.loaded = false;
        rows.append(row);
    }
    // The descending read is reversed into ascending order: Before key 50 with a window of 3 reads
    // 49, 48, 47 and keeps 47, 48, 49.
    if (backwards)
        std::reverse(rows.begin(), rows.end());
    for (int i = 0; i < rows.size(); ++i)
        rows[i].queryOrder = i;
    return rows;
}

void RecordCursor::enterWindow(QList<Row> rows, int row, std::optional<qint64> offset)
{
    // If the new window holds the current record at the new row, that row is carried over with its
    // loaded values, and m_pending, which is keyed by column, still applies to it; otherwise the
    // changes are written first.
    if (hasPendingChanges()) {
        const bool sameRecord = hasCurrent() && row >= 0 && row < rows.size()
                                && rows.at(row).key == m_rows.at(m_row).key;
        if (sameRecord)
            rows[row] = m_rows.at(m_row); // it stays current, with its changes
        else
            write();
    }
    beginResetModel();
    m_rows = rows;
    endResetModel();
    // An offset of nullopt means the window's place is unknown; position counts it when it is
    // asked for.
    m_windowOffset = offset;
    // Counted again when next asked for: other counters go on writing.
    m_total.reset();
    setRow(row);
}

qint64 RecordCursor::countBelow(std::optional<qint64> key) const
{
    // A query can supply its own counter, which then replaces the count built here.
    if (m_query.countBelow)
        return m_query.countBelow(m_db, key);
    QString text = QStringLiteral("SELECT count(*) FROM %1").arg(quoted(m_query.table));
    QStringList conditions;
    QVariantList values;
    if (!m_query.where.isEmpty()) {
        conditions << u'(' + m_query.where + u')';
        values = m_query.values;
    }
    // With a key, the count is the number of keys below it, which is the key's 0-based place: with
    // keys 10, 20 and 30, the count for 30 is 2.
    if (key) {
        conditions << keyColumn() + QStringLiteral(" < ?");
        values << *key;
    }
    if (!conditions.isEmpty())
        text += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return Sql::scalar(m_db, text, values).toLongLong();
}

int RecordCursor::recordCount() const
{
    if (!readsByKey())
        return int(m_rows.size());
    // The total is counted once and cached until enterWindow or open resets it.
    if (!m_total)
        m_total = countBelow(std::nullopt);
    return int(*m_total);
}

bool RecordCursor::isEmpty() const
{
    if (!m_rows.isEmpty())
        return false;
    // An empty window does not prove the set is empty in key mode, so a First window is read to
    // check.
    return !readsByKey() || readWindow(Window::First).isEmpty();
}

int RecordCursor::position() const
{
    if (!hasCurrent())
        return 0;
    if (!readsByKey())
        return m_row + 1;
    if (!m_windowOffset)
        m_windowOffset = countBelow(m_rows.constFirst().key);
    // With a window offset of 200 and row 4, the position shown is 205.
    return int(*m_windowOffset) + m_row + 1;
}

const RecordCursor::Row &RecordCursor::loadedRow(int row) const
{
    Row &found = m_rows[row];
    if (!found.loaded) {
        // A row is fetched by its key on first access only; loaded stays set afterwards.
        const QList<Row> fresh = readRows(keyColumn() + QStringLiteral(" = ?"), {found.key});
        // A row deleted from the table since its key was read shows empty.
        found.values = fresh.isEmpty() ? QVariantList(fieldCount()) : fresh.constFirst().values;
        found.loaded = true;
    }
    return found;
}

void RecordCursor::open(const QSqlDatabase &db, const Query &query)
{
    close();
    m_db = db;
    m_query = query;
    // If reading fails, the connection and columns are dropped and the error is passed on; m_open
    // stays false.
    try {
        readColumns();
        const QList<Row> rows = readsByKey() ? readWindow(Window::First) : readRows();
        beginResetModel();
        m_rows = rows;
        endResetModel();
        // The First window starts at the first record, so its offset is known to be 0.
        m_windowOffset = 0;
        m_total.reset();
    } catch (...) {
        m_db = QSqlDatabase();
        m_columns.clear();
        throw;
    }
    m_open = true;
    setRow(0);
}

void RecordCursor::requery()
{
    if (hasPendingChanges())
        write();
    if (readsByKey()) {
        enterWindow(readWindow(Window::First), 0, 0);
        return;
    }
    // A requery keeps the chosen sort by sorting the fresh rows again.
    const QList<Row> rows = readRows();
    beginResetModel();
    m_rows = rows;
    sortRows();
    endResetModel();
    setRow(0);
}

void RecordCursor::close()
{
    // Closing a cursor that is not open does nothing.
    if (!m_open)
        return;
    beginResetModel();
    m_rows.clear();
    m_columns.clear();
    m_inTable.clear();
    m_pending.clear();
    m_new = m_changed = false;
    m_sortColumn = -1;
    endResetModel();
    m_open = false;
    m_db = QSqlDatabase();
    m_row = -1;
    m_windowOffset.reset();
    m_total.reset();
}

int RecordCursor::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<qint64> RecordCursor::bookmark() const
{
    if (!hasCurrent())
        return std::nullopt;
    return m_rows.at(m_row).key;
}

bool RecordCursor::moveToBookmark(qint64 bookmark)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        // The row being added is skipped, because its key is not yet a record's key.
        if (m_rows.at(i).key == bookmark && !(m_new && i == m_row)) {
            writeBeforeLeaving(i);
            setRow(i);
            return true;
        }
    }
    if (!readsByKey())
        return false;
    const QList<Row> rows = readWindow(Window::From, bookmark);
    // The From window starts at the bookmark only while that record still exists.
    if (rows.isEmpty() || rows.constFirst().key != bookmark)
        return false;
    enterWindow(rows, 0, std::nullopt);
    return true;
}

void RecordCursor::setRow(int row)
{
    m_row = row;
    // Any explicit move ends the rest on a deleted record.
    m_onDeleted = false;
    emit currentChanged();
}

void RecordCursor::writeBeforeLeaving(int row)
{
    // After a delete the same row index holds another record, so the changes are written even when
    // the index does not change.
    if (hasPendingChanges() && (row != m_row || m_onDeleted))
        write();
}

void RecordCursor::moveFirst()
{
    if (readsByKey()) {
        enterWindow(readWindow(Window::First), 0, 0);
        return;
    }
    writeBeforeLeaving(0);
    setRow(0);
}

void RecordCursor::moveLast()
{
    if (readsByKey()) {
        const QList<Row> rows = readWindow(Window::Last);
        enterWindow(rows, int(rows.size()) - 1, std::nullopt);
        return;
    }
    writeBeforeLeaving(recordCount() - 1);
    setRow(recordCount() - 1);
}

void RecordCursor::moveNext()
{
    // After a delete the index already points at the record that followed the deleted one, so
    // moving next just settles there.
    if (m_onDeleted) {
        setRow(m_row);
        return;
    }
    if (isEOF())
        return;
    // Past the window's last row: the keys after it, or past the last record when none is.
    if (readsByKey() && m_row + 1 == m_rows.size()) {
        const QList<Row> rows = readWindow(Window::After, m_rows.constLast().key);
        if (!rows.isEmpty()) {
            std::optional<qint64> offset;
            // The new window starts where the old one ended: an offset of 100 with 50 rows gives
            // 150.
            if (m_windowOffset)
                offset = *m_windowOffset + m_rows.size();
            enterWindow(rows, 0, offset);
            return;
        }
    }
    writeBeforeLeaving(m_row + 1);
    setRow(m_row + 1);
}

void RecordCursor::movePrevious()
{
    if (isBOF())
        return;
    if (readsByKey() && m_row == 0) {
        const QList<Row> rows = readWindow(Window::Before, m_rows.constFirst().key);
        if (!rows.isEmpty()) {
            std::optional<qint64> offset;
            if (m_windowOffset)
                offset = *m_windowOffset - rows.size();
            enterWindow(rows, int(rows.size()) - 1, offset);
            return;
        }
    }
    writeBeforeLeaving(m_row - 1);
    setRow(m_row - 1);
}

void RecordCursor::moveTo(int row)
{
    if (readsByKey()) {
        moveByKey(row);
        return;
    }
    writeBeforeLeaving(row);
    // -1 and recordCount() are the places before the first record and past the last.
    setRow(std::clamp(row, -1, recordCount()));
}

void RecordCursor::moveByKey(int row)
{
    // A negative row means before the first record: the First window at row -1.
    if (row < 0) {
        enterWindow(readWindow(Window::First), -1, 0);
        return;
    }
    if (!m_rows.isEmpty()) {
        if (!m_windowOffset)
            m_windowOffset = countBelow(m_rows.constFirst().key);
        // With an offset of 100, a window of 50 and row 120, the record is row 20 of the window
        // and no read is needed.
        const qint64 inWindow = row - *m_windowOffset;
        if (inWindow >= 0 && inWindow < m_rows.size()) {
            writeBeforeLeaving(int(inWindow));
            setRow(int(inWindow));
            return;
        }
    }
    QVariant key;
    // OFFSET finds the key at the 0-based place; its placeholder comes after the query's own
    // values.
    if (row < recordCount())
        key = Sql::scalar(m_db,
                          selectText(true)
                              + QStringLiteral(" ORDER BY %1 LIMIT 1 OFFSET ?").arg(keyColumn()),
                          m_query.values + QVariantList{row});
    // A row at or past the end lands past the last record: row size() of the Last window.
    if (!key.isValid()) {
        const QList<Row> rows = readWindow(Window::Last);
        enterWindow(rows, int(rows.size()), std::nullopt);
        return;
    }
    enterWindow(readWindow(Window::From, key.toLongLong()), 0, row);
}

QVariant RecordCursor::value(const QString &column) const
{
    const int index = columnIndex(column);
    if (index < 0 || !hasCurrent())
        return {};
    return value(m_row, index);
}

QVariant RecordCursor::value(int row, int column) const
{
    // An edited value of the current row wins over the stored one, except while resting on a
    // deleted record.
    if (row == m_row && !m_onDeleted && m_pending.contains(column))
        return m_pending.value(column);
    return loadedRow(row).values.at(column);
}

void RecordCursor::addNew()
{
    if (readsByKey())
        throw readByKey("added to");
    if (hasPendingChanges())
        write();
    // Remembered so that discard can go back to the record that was current.
    m_bookmarkBeforeNew = bookmark();
    // The new row gets a queryOrder after every other row, so clearing a sort keeps it last.
    int lastOrder = -1;
    for (const Row &row : std::as_const(m_rows))
        lastOrder = std::max(lastOrder, row.queryOrder);
    Row blank;
    blank.values = QVariantList(fieldCount());
    blank.queryOrder = lastOrder + 1;
    const int row = recordCount();
    beginInsertRows({}, row, row);
    m_rows.append(blank);
    endInsertRows();
    m_new = true;
    setRow(row);
}

void RecordCursor::setValue(const QString &column, const QVariant &value)
{
    const int index = columnIndex(column);
    if (index < 0)
        throw DbError(0, QStringLiteral("Item cannot be found: %1").arg(column));
    if (!hasCurrent())
        throw noCurrentRecord();
    m_pending.insert(index, value);
    m_changed = true;
    emit dataChanged(this->index(m_row, index), this->index(m_row, index));
}

void RecordCursor::markChanged(const QString &column)
{
    // Storing the current value again makes write include the column even when its value is
    // unchanged.
    setValue(column, value(column));
}

void RecordCursor::write()
{
    if (!hasPendingChanges())
        return;
    if (!hasCurrent())
        throw noCurrentRecord();
    if (m_query.writer) {
        // The row is loaded so that the writer gets its stored values beside the changes.
        loadedRow(m_row);
        writeThroughWriter(m_rows[m_row]);
        return;
    }
    QStringList names;
    QVariantList values;
    // A key the record set shows moves with the row when it is written.
    const int keyIndex = m_query.key.isEmpty() ? -1 : columnIndex(m_query.key);
    for (auto it = m_pending.constBegin(); it != m_pending.constEnd(); ++it) {
        // Fields that are not in the table are never written.
        if (!m_inTable.at(it.key()))
            continue;
        // A new row without a key of its own is numbered by the engine: a server refuses an
        // explicit empty key where a file numbers it.
        if (m_new && it.key() == keyIndex && it.value().isNull())
            continue;
        names << quoted(m_columns.at(it.key()).name());
        values << it.value();
    }
    std::optional<qint64> writtenKey;
    // A key written explicitly becomes the row's key after the write.
    if (keyIndex >= 0 && !m_pending.value(keyIndex).isNull())
        writtenKey = m_pending.value(keyIndex).toLongLong();
    loadedRow(m_row);
    Row &row = m_rows[m_row];
    if (m_new) {
        QString statement
            = names.isEmpty()
                  ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_query.table))
                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(quoted(m_query.table),
                             names.join(u','),
                             QStringList(names.size(), QStringLiteral("?")).join(u','));
        // Without a key of its own the row is numbered by the engine, which says the number.
        const bool numbered = !writtenKey && keyIndex >= 0;
        // RETURNING hands back the number the engine gave the row.
        if (numbered)
            statement += QStringLiteral(" RETURNING ") + quoted(m_query.key);
        QSqlQuery insert = Sql::exec(m_db, statement, values);
        if (numbered && insert.next())
            row.key = insert.value(0).toLongLong();
        else
            row.key = writtenKey.value_or(insert.lastInsertId().toLongLong());
    } else if (!names.isEmpty()) {
        // The row's key comes last, for the WHERE placeholder; joining the names with " = ?, "
        // gives a = ?, b = ? once the template adds the last " = ?".
        values << row.key;
        QSqlQuery update = Sql::exec(m_db,
                                     QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                         .arg(quoted(m_query.table),
                                              names.join(QStringLiteral(" = ?, ")),
                                              keyColumn()),
                                     values);
        // No row updated means the record is gone; the exception leaves m_pending in place.
        if (update.numRowsAffected() == 0)
            throw DbError(0,
                          QStringLiteral("The record has been deleted since it was read; "
                                         "Refresh shows the records as they are now."));
        row.key = writtenKey.value_or(row.key);
    }
    settlePending(row);
}

// Map keys are lower-case column names, and only fields in the table are included.
QVariantMap RecordCursor::readValues(const Row &row) const
{
    QVariantMap values;
    for (int i = 0; i < fieldCount(); ++i) {
        if (m_inTable.at(i))
            values.insert(m_columns.at(i).name().toLower(), row.values.at(i));
    }
    return values;
}

QVariantMap RecordCursor::pendingValues() const
{
    QVariantMap values;
    for (auto it = m_pending.constBegin(); it != m_pending.constEnd(); ++it) {
        if (m_inTable.at(it.key()))
            values.insert(m_columns.at(it.key()).name().toLower(), it.value());
    }
    return values;
}

void RecordCursor::writeThroughWriter(Row &row)
{
    const QVariantMap changes = pendingValues();
    if (m_new)
        row.key = m_query.writer->insert(changes);
    else
        m_query.writer->update(row.key, readValues(row), changes);
    settlePending(row);
}

void RecordCursor::settlePending(Row &row)
{
    // The changes are copied into the row first, so it keeps them even if the reread finds
    // nothing.
    for (auto it = m_pending.constBegin(); it != m_pending.constEnd(); ++it)
        row.values[it.key()] = it.value();
    m_pending.clear();
    m_new = m_changed = false;
    reloadRow(m_row);
}

bool RecordCursor::reloadRow(int row)
{
    const QList<Row> fresh = readRows(keyColumn() + QStringLiteral(" = ?"), {m_rows.at(row).key});
    // The row is replaced only when its key still matches exactly one record.
    if (fresh.size() == 1) {
        m_rows[row].values = fresh.constFirst().values;
        m_rows[row].loaded = true;
    }
    emit dataChanged(index(row, 0), index(row, std::max(0, fieldCount() - 1)));
    return fresh.size() == 1;
}

void RecordCursor::discard()
{
    if (m_new) {
        const int row = m_row;
        m_pending.clear();
        m_new = m_changed = false;
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        // The default place is past the last record, used when the earlier current record is no
        // longer in the window.
        int back = recordCount();
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).key == m_bookmarkBeforeNew)
                back = i;
        }
        setRow(back);
        return;
    }
    // With no changes there is nothing to undo.
    if (!m_changed)
        return;
    m_pending.clear();
    m_changed = false;
    if (hasCurrent())
        emit dataChanged(index(m_row, 0), index(m_row, std::max(0, fieldCount() - 1)));
    // currentChanged makes the screen read the stored values again.
    emit currentChanged();
}

void RecordCursor::deleteCurrent()
{
    if (m_new) {
        discard();
        return;
    }
    if (!hasCurrent())
        throw noCurrentRecord();
    // The writer gets the key and the stored values of the record it removes.
    if (m_query.writer)
        m_query.writer->remove(m_rows.at(m_row).key, readValues(loadedRow(m_row)));
    else
        Sql::exec(m_db,
                  QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                      .arg(quoted(m_query.table), keyColumn()),
                  {m_rows.at(m_row).key});
    dropCurrent();
}

void RecordCursor::reloadCurrent()
{
    if (!hasCurrent() || m_new)
        return;
    m_pending.clear();
    m_changed = false;
    // A record that is no longer in the table is dropped as if it had been deleted.
    if (!reloadRow(m_row)) {
        dropCurrent();
        return;
    }
    emit currentChanged();
}

void RecordCursor::dropCurrent()
{
    if (!hasCurrent() || m_new)
        return;
    m_pending.clear();
    m_changed = false;
    int row = m_row;
    const qint64 key = m_rows.at(row).key;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    // The cached total is kept in step rather than counted again.
    if (m_total)
        --*m_total;
    if (readsByKey()) {
        // The deleted place keeps a neighbour on each side in the window, so that the moves
        // from it reach the records around it and it is past the last only when it is.
        QList<Row> rows = m_rows;
        // The deleted row was the window's last: the keys after it are added.
        if (row == rows.size())
            rows += readWindow(Window::After, key);
        // The deleted row was the window's first: the keys before it are put in front, and the row
        // index and the offset shift by their number.
        if (row == 0) {
            const QList<Row> before = readWindow(Window::Before, key);
            rows = before + rows;
            row += int(before.size());
            if (m_windowOffset)
                *m_windowOffset -= before.size();
        }
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    // m_row is set directly, because setRow would clear m_onDeleted; it points at the record that
    // followed the deleted one, or past the window's end.
    m_row = row;
    m_onDeleted = true;
    emit currentChanged();
}

bool RecordCursor::isTaken(const QString &column, const QVariant &value) const
{
    QString statement = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                            .arg(quoted(m_query.table), quoted(column));
    QVariantList values{value};
    // The current record is excluded, so its own value does not count as taken.
    if (hasCurrent() && !m_new) {
        statement += QStringLiteral(" AND %1 <> ?").arg(keyColumn());
        values << m_rows.at(m_row).key;
    }
    return Sql::scalar(m_db, statement, values).toLongLong() > 0;
}

void RecordCursor::sortRows()
{
    // A stable sort keeps rows with equal values in their query order.
    if (m_sortColumn >= 0)
        std::stable_sort(m_rows.begin(), m_rows.end(), [this](const Row &a, const Row &b) {
            return lessThan(a.values.at(m_sortColumn), b.values.at(m_sortColumn));
        });
    else
        std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) {
            return a.queryOrder < b.queryOrder;
        });
}

void RecordCursor::applySort()
{
    // While resting on a deleted record there is no record for the sort to follow.
    const int current = m_onDeleted ? -1 : m_row;
    const bool onRecord = current >= 0 && current < recordCount();
    const qint64 key = onRecord ? m_rows.at(current).key : 0;
    emit layoutAboutToBeChanged();
    sortRows();
    emit layoutChanged();
    if (!onRecord)
        return;
    // The current record is found again by its key after the sort.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).key == key)
            m_row = i;
    }
    emit currentChanged();
}

void RecordCursor::sortBy(const QString &column)
{
    if (readsByKey())
        throw readByKey("sorted");
    if (hasPendingChanges())
        write();
    m_sortColumn = columnIndex(column);
    applySort();
}

void RecordCursor::clearSort()
{
    if (hasPendingChanges())
        write();
    m_sortColumn = -1;
    applySort();
}

bool RecordCursor::findForward(const std::function<bool(int row)> &matches)
{
    if (readsByKey())
        throw readByKey("searched but by its key");
    // The search includes the current record; from before the first record it starts at row 0.
    const int start = m_onDeleted || m_row < 0 ? std::max(m_row, 0) : m_row;
    for (int row = start; row < recordCount(); ++row) {
        if (matches(row)) {
            moveTo(row);
            return true;
        }
    }
    // When nothing matches, the cursor ends past the last record.
    moveTo(recordCount());
    return false;
}

int RecordCursor::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordCursor::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fieldCount();
}

QVariant RecordCursor::data(const QModelIndex &index, int role) const
{
    // Only the display and tooltip roles have data; both show the formatted value, including
    // unsaved changes.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return m_columns.at(index.column()).displayText(value(index.row(), index.column()));
}

QVariant RecordCursor::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the default.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= fieldCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns.at(section).name();
}
