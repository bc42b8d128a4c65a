#pragma once

#include "RecordColumn.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QVariantList>

#include <functional>
#include <optional>

// A screen's record set: the rows of one table read into memory in the query's order, with a
// current record that moves like a cursor (before the first and past the last record are
// positions of their own), bookmarks, a sort by any column, and changes kept pending on the
// current record until written. Every read of a row and every write is one statement with bound
// parameters, aimed at the row by the table's key (the engine's row key for a table without
// one). As a table model it feeds a grid bound to the record set. Failures of the database throw
// DbError.
//
// A record set of many thousand rows browsed one record at a time (every bill) reads on demand:
// only the rows' keys are read when it is opened or queried again, and a row's values when they
// are first needed.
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
        bool readsOnDemand = false;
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
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool isBOF() const { return m_rows.isEmpty() || m_row < 0; }
    bool isEOF() const { return m_rows.isEmpty() || m_row >= m_rows.size(); }
    bool hasCurrent() const { return !isBOF() && !isEOF() && !m_onDeleted; }
    int currentRow() const { return m_row; } // -1 before the first, recordCount() past the last
    int position() const { return hasCurrent() ? m_row + 1 : 0; }
    // The current row's key; nothing without a current record (0 may be a key: the cash account).
    std::optional<qint64> bookmark() const;
    bool moveToBookmark(qint64 bookmark);

    // Moves write the pending changes of the record they leave first.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void moveTo(int row);

    // --- values of the current record (its pending value where there is one)
    QVariant value(const QString &column) const;
    QVariant value(int row, int column) const;

    // --- changes
    void addNew(); // a blank record after the last one, current at once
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
    void sortBy(const QString &column);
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
    QList<Row> readAllRows() const;
    // The row with its values, read now when only its key was.
    const Row &loadedRow(int row) const;
    void loadAllRows();
    // The column rows are aimed at: the query's key, or the engine's row key.
    QString keyColumn() const;
    QString selectText(bool keysOnly = false) const;
    bool reloadRow(int row); // false when the row is no longer in the table
    void setRow(int row);
    void writeBeforeLeaving(int row);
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
    int m_sortColumn = -1;
    // Pending changes of the current record.
    bool m_new = false;
    bool m_changed = false;
    QHash<int, QVariant> m_pending;
    std::optional<qint64> m_bookmarkBeforeNew;
};
