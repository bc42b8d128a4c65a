#pragma once

#include <QTableView>

class ReceiptLinesModel;

// DataGrid1 of the receipt screen: the receipt's lines, whole rows selected, read only. While it
// has the focus it receives every key and passes none on to the screen (Enter is not a Tab here
// and Escape does not close the screen); Tab leaves it, since moving between the cells of a
// whole-row grid means nothing.
class ReceiptLinesView : public QTableView
{
    Q_OBJECT
public:
    ReceiptLinesView(ReceiptLinesModel *lines, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
