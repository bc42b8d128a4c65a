#pragma once

#include "BillCorrection.h"
#include "OrderLinesModel.h"
#include "RecordCursor.h"

#include <QSqlDatabase>

// Bill Correction as its screen works, without the widgets: opening brings the snapshot up to
// date, reads the record set of every bill and shows the last one; a move shows another bill.
// Showing a bill reads every box's value, its lines into the grid's model and works out the
// discount, tax and amount.
class BillCorrectionBench
{
public:
    explicit BillCorrectionBench(const QSqlDatabase &db);

    void open();
    void moveTo(int row);
    int billCount() const { return m_cursor.recordCount(); }

private:
    void showBill();

    QSqlDatabase m_db;
    RecordCursor m_cursor;
    OrderLinesModel m_lines;
    BillCorrection m_correction;
};
