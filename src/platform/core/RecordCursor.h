#pragma once

#include "RecordColumn.h"
#include "RecordWriter.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

// A screen's record set: the rows of one table read into memory in the query's order, with a
// current record that moves like a cursor (before the first and past the last record are
// positions of their own), bookmarks, a sort by any column, and changes kept pending on the
// current record until written. Every read of a row and every write is one statement with bound
// parameters, aimed at the row by the table's key (the engine's row key for a table without
// one). As a table model it feeds a grid bound to the record set. Failures of the database throw
// DbError.
//
// A record set of millions of rows browsed one record at a time (every bill) is read by key:
// it holds only a window of keys around the current record, in the key's order, and asks the
// database for the first, the last, the next or the previous keys and for a sought key as the
// moves go past the window; a row's values are read when they are first needed. Opening it or
// moving through it takes the same time whatever the size of the table. Such a record set is
// browsed and corrected, never added to nor sorted; its model's rows are the window's.
class RecordCursor : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Query
    {
        QString table;
        // The column whose whole number names one row (the table's primary key); empty for a
        // table without one, whose rows the engine's own row key names.
        QString key;
        QString columns = QStringLiteral("*"); // names of the program's own, never typed text
        QString where;                         // with ? for each of values; empty for all rows
        QVariantList values;
        QString orderBy; // empty: the key's order
        // Above 0, read by key, this many keys at a time: the key must name one row and should
        // be indexed; orderBy is not used.
        int keyWindow = 0;
        // Read by key: how many rows of the record set have a key below the one given (all of
        // them without one), for a table that keeps counts of its own; empty: the database
        // counts them, which takes as long as there are rows to count.
        std::function<qint64(const QSqlDatabase &db, std::optional<qint64> below)> countBelow;
        // Where the rows of a table with rules of its own are written; empty: the record set
        // writes them itself, which only a master's rows may be.
        std::shared_ptr<RecordWriter> writer;
    };

    explicit RecordCursor(QObject *parent = nullptr);

    // Reads the rows and stands on the first one.
    void open(const QSqlDatabase &db, const Query &query);
    // Writes pending changes first (throws when that fails) and reads the rows again, keeping
    // the sort; stands on the first row.
    void requery();
    void close();
    bool isOpen() const { return m_open; }
    QSqlDatabase database() const { return m_db; }
    QString table() const { return m_query.table; }

    // --- columns, in the record set's order
    int fieldCount() const { return int(m_columns.size()); }
    const RecordColumn &column(int index) const { return m_columns.at(index); }
    int columnIndex(const QString &name) const; // without regard to case; -1 when absent

    // --- position
    bool readsByKey() const { return m_query.keyWindow > 0; }
    // Read by key, counted (and kept until the window moves).
    int recordCount() const;
    bool isEmpty() const;
    bool isBOF() const { return m_rows.isEmpty() || m_row < 0; }
    bool isEOF() const { return m_rows.isEmpty() || m_row >= m_rows.size(); }
    bool hasCurrent() const { return !isBOF() && !isEOF() && !m_onDeleted; }
    // -1 before the first, past the last row held; read by key, a row of the window.
    int currentRow() const { return m_row; }
    int position() const; // 1 for the first record, 0 without a current one
    // The current row's key; nothing without a current record (0 may be a key: the cash account).
    std::optional<qint64> bookmark() const;
    bool moveToBookmark(qint64 bookmark);

    // Moves write the pending changes of the record they leave first.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Read by key, row counts from the first record of the whole set; past either end it stands
    // before the first or past the last record. A row other than those ends or one in the
    // window is sought by counting up to it.
    void moveTo(int row);

    // --- values of the current record (its pending value where there is one)
    QVariant value(const QString &column) const;
    QVariant value(int row, int column) const;

    // --- changes
    void addNew(); // a blank record after the last one, current at once; refused read by key
    bool isNew() const { return m_new; }
    bool hasPendingChanges() const { return m_new || m_changed; }
    void setValue(const QString &column, const QVariant &value);
    // Puts the record into the changed state so that write() stores it even when nothing changed.
    void markChanged(const QString &column);
    void write();
    void discard();
    // Deletes the current record; the cursor then stands on the deleted place, so that
    // moveNext() reaches the record that followed it.
    void deleteCurrent();
    // For a screen whose command wrote the current record by its own means (in a transaction of
    // its own): the record read again from the table, or, deleted there, taken out of the record
    // set as deleteCurrent() does. Pending changes are dropped.
    void reloadCurrent();
    void dropCurrent();

    // True when another row of the table than the current one holds the value in the column.
    bool isTaken(const QString &column, const QVariant &value) const;

    // --- order and search
    void sortBy(const QString &column); // refused read by key
    void clearSort();
    bool isSorted() const { return m_sortColumn >= 0; }
    // From the current record forward to the first record the test accepts; past the last
    // record when none does. Returns whether one was found.
    bool findForward(const std::function<bool(int row)> &matches);

    // --- the table model
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // After every change of the current record (a move, an added record, a requery).
    void currentChanged();

private:
    struct Row
    {
        qint64 key = 0;
        QVariantList values;
        int queryOrder = 0;
        bool loaded = true; // false while only the key is read
    };

    void readColumns();
    QList<Row> readRows(const QString &extraWhere = {},
                        const QVariantList &extraValues = {},
                        bool keysOnly = false) const;
    // The row with its values, read now when only its key was.
    const Row &loadedRow(int row) const;
    // Read by key: the keys of a window, in the key's order.
    enum class Window { First, Last, After, Before, From };
    QList<Row> readWindow(Window window, qint64 key = 0) const;
    // Stands on a row of another window, writing the record it leaves first.
    void enterWindow(QList<Row> rows, int row, std::optional<qint64> offset);
    qint64 countBelow(std::optional<qint64> key) const;
    void moveByKey(int row);
    // The column rows are aimed at: the query's key, or the engine's row key.
    QString keyColumn() const;
    QString selectText(bool keysOnly = false) const;
    bool reloadRow(int row); // false when the row is no longer in the table
    void setRow(int row);
    void writeBeforeLeaving(int row);
    // The current row's columns of the table, as read and as pending, for a writer.
    QVariantMap readValues(const Row &row) const;
    QVariantMap pendingValues() const;
    void writeThroughWriter(Row &row);
    // The written row takes its pending values and is read again as stored.
    void settlePending(Row &row);
    void sortRows();
    void applySort();
    QString quoted(const QString &name) const;

    QSqlDatabase m_db;
    Query m_query;
    bool m_open = false;
    QList<RecordColumn> m_columns;
    QList<bool> m_inTable; // whether each column is one of the table's, so that it can be written
    // Rows read on demand are filled in by const readers too.
    mutable QList<Row> m_rows;
    int m_row = -1;
    bool m_onDeleted = false;
    // Read by key: the rows of the whole set before the window, and the whole set's size, as
    // last counted.
    mutable std::optional<qint64> m_windowOffset;
    mutable std::optional<qint64> m_total;
    int m_sortColumn = -1;
    // Pending changes of the current record.
    bool m_new = false;
    bool m_changed = false;
    QHash<int, QVariant> m_pending;
    std::optional<qint64> m_bookmarkBeforeNew;
};
