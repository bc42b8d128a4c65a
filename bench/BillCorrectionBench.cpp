/*
 * Drives the bill correction screen's logic without widgets, for timing. Opening checks the
 * snapshot and shows the last bill; each move repositions the cursor and then shows the bill
 * there. Showing a bill is the measured work: it reads each column's display text, loads that
 * bill's lines into the grid model and works out the panel figures from the current settings.
 */
#include "BillCorrectionBench.h"

#include "BillRules.h"
#include "BillSnapshot.h"
#include "OrderBook.h"

BillCorrectionBench::BillCorrectionBench(const QSqlDatabase &db)
    : m_db(db)
    , m_lines(LineGridLayout::billCorrection())
    , m_correction(db, QStringLiteral("BENCH"))
{
    m_lines.setRatesFixed(true);
    m_lines.setCatalogue(OrderBook(db).catalogue());
}

void BillCorrectionBench::open()
{
    // A true result from bringing the snapshot up to date stops the whole run.
    if (BillSnapshot(m_db).bringUpToDate())
        qFatal("the file holds two bills under one number");
    m_cursor.open(m_db, BillSnapshot::browseQuery());
    m_cursor.moveLast();
    showBill();
}

void BillCorrectionBench::moveToBill(qint64 billNo)
{
    // When no bookmark matches, the cursor is moved to position recordCount() rather than left
    // where it was.
    if (!m_cursor.moveToBookmark(billNo))
        m_cursor.moveTo(m_cursor.recordCount());
    showBill();
}

void BillCorrectionBench::moveFirst()
{
    m_cursor.moveFirst();
    showBill();
}

void BillCorrectionBench::moveLast()
{
    m_cursor.moveLast();
    showBill();
}

void BillCorrectionBench::moveNext()
{
    m_cursor.moveNext();
    // Stepping past either end returns to the last bill (or the first one, below), so the cursor
    // never rests outside the record set.
    if (m_cursor.isEOF())
        m_cursor.moveLast();
    showBill();
}

void BillCorrectionBench::movePrevious()
{
    m_cursor.movePrevious();
    if (m_cursor.isBOF())
        m_cursor.moveFirst();
    showBill();
}

void BillCorrectionBench::showBill()
{
    m_position = m_cursor.position();
    QStringList boxes;
    for (int column = 0; column < m_cursor.fieldCount(); ++column)
        boxes << m_cursor.column(column).displayText(m_cursor.value(m_cursor.column(column).name()));
    m_lines.setLines(m_correction.lines(m_cursor.value(QStringLiteral("billno")).toLongLong()));
    const BillRules rules(BillSettings::current());
    const BillRules::PanelFigures figures
        = rules.panel(m_lines.nonTaxable(),
                      m_lines.taxable(),
                      m_cursor.value(QStringLiteral("persons")).toLongLong(),
                      Money::fromDouble(m_cursor.value(QStringLiteral("discper")).toDouble()),
                      Money::fromDouble(m_cursor.value(QStringLiteral("addper")).toDouble()));
    // Stops the run when nothing was read or the total is negative, so a failed show can't be
    // timed as a good one.
    if (boxes.isEmpty() || figures.total < 0)
        qFatal("no bill shown");
}
