#include "ReceiptLinesView.h"

#include "EnterAsTab.h"
#include "ReceiptLinesModel.h"

#include <QHeaderView>
#include <QKeyEvent>

ReceiptLinesView::ReceiptLinesView(ReceiptLinesModel *lines, QWidget *parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("DataGrid1"));
    setModel(lines);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    setColumnHidden(ReceiptLinesModel::LineIdColumn, true);
    setColumnHidden(ReceiptLinesModel::ReceiptCodeColumn, true);
    setColumnWidth(ReceiptLinesModel::BillNoColumn, 100);
    setColumnWidth(ReceiptLinesModel::RegNoColumn, 100);
    setColumnWidth(ReceiptLinesModel::AmountColumn, 150);
    EnterAsTab::setEnterKeyExempt(this);
}

void ReceiptLinesView::keyPressEvent(QKeyEvent *event)
{
    QTableView::keyPressEvent(event);
    event->accept();
}
