#pragma once

#include "BillCorrection.h"
#include "OrderLinesModel.h"
#include "RecordCursor.h"

#include <QSqlDatabase>

// Bill Correction as its screen works, without the widgets: opening brings the snapshot up to
// date, opens the record set of the bills and shows the last one; a move shows another bill.
// Showing a bill reads every box's value and the bill's place ("Record: n"), its lines into the
// grid's model and works out the discount, tax and amount.
class BillCorrectionBench
{
public:
    explicit BillCorrectionBench(const QSqlDatabase &db);

    void open();
    // As Search does: the bill asked for, or no bill when there is none of that number.
    void moveToBill(qint64 billNo);
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int position() const { return m_position; }

private:
    void showBill();

    QSqlDatabase m_db;
    RecordCursor m_cursor;
    OrderLinesModel m_lines;
    BillCorrection m_correction;
    int m_position = 0;
};
