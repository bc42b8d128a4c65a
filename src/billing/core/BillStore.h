#pragma once

#include "BillFigures.h"
#include "BillHeader.h"
#include "BillRules.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <limits>
#include <utility>

// Who changed a bill, and when: the stamp of every audit copy a correction keeps.
struct AuditStamp
{
    QString user;
    QString date; // yyyy-MM-dd
    QString time; // HH:mm:ss
};

// The only writer of the bills: their rows (bill), the row of each bill number (billhead: the
// amount charged, its round-off, and the key that makes a number unique whatever counter takes
// it), the posted marks and the audit copies a correction keeps (modibill, delbill). Every
// write keeps billhead in step with the rows it wrote, through BillFigures. Methods run inside
// the caller's transaction and throw DbError.
class BillStore
{
public:
    // One line of a bill as it is written: its item, quantity and rate, and its figures.
    struct Line
    {
        qint64 lineCode = 0; // the stored line's code; 0 for a line to add
        qint64 item = 0;
        Money quantity;
        Money rate;
        BillRules::RowValues values;
    };

    explicit BillStore(const QSqlDatabase &db);

    // Whether the number was ever given to a bill, deleted bills included.
    bool isNumberGiven(qint64 billNo) const;
    // The highest number given up to highest, deleted bills included, plus one.
    qint64 nextNumber(qint64 highest = std::numeric_limits<qint64>::max()) const;

    // A new bill: its number taken by key, then its rows (ref holds the customer's name) and its
    // figures. False, with nothing written, when the number is given already.
    bool add(const BillHeader &header, const QList<Line> &lines, const QString &customerName);
    // A correction: stored lines rewritten, new lines (lineCode 0) added under the header, the
    // hotel's posted mark cleared, the figures worked out again.
    void rewrite(const BillHeader &header, const QList<Line> &lines);
    // The copy of every line of a bill that a correction starts from.
    void copyBeforeCorrection(qint64 billNo, const AuditStamp &stamp);
    // One line, with its copy; the bill's figures worked out again.
    void deleteLine(qint64 lineCode, qint64 billNo, const AuditStamp &stamp);
    // Every line, with their copies; the number stays given.
    void deleteBill(qint64 billNo, const AuditStamp &stamp);
    // The lines moved to another number (a repair of two bills under one number); both numbers'
    // figures follow.
    void moveLines(const QList<qint64> &lineCodes, qint64 from, qint64 to);
    // Every line takes the header (the posted mark included).
    void alignHeader(const BillHeader &header);
    // Taken into the accounts (Tally).
    void markPosted(qint64 billNo);

    // The figures of a stored bill, from its rows.
    BillFigures figures(qint64 billNo) const;
    // Every bill's row in billhead worked out again from its rows, in one transaction: for bills
    // whose rows were written by other means (an import, a test's own rows).
    void settleAll();

private:
    void insertLine(const BillHeader &header, const Line &line, const QString &customerName);
    static QList<std::pair<QString, QVariant>> lineColumns(const BillHeader &header,
                                                           const Line &line);
    void settle(qint64 billNo);

    QSqlDatabase m_db;
};
