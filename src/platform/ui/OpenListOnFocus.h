#pragma once

#include <QObject>

class QAbstractItemView;
class QComboBox;
class QKeyEvent;

// A drop-down list that opens by itself when the focus reaches it from the keyboard or the
// program, so that the cashier picks from it at once; Tab in the open list takes the
// highlighted entry and moves on, as it does from a closed box.
class OpenListOnFocus : public QObject
{
    Q_OBJECT
public:
    explicit OpenListOnFocus(QComboBox *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool leaveListByTab(QKeyEvent *key);

    QComboBox *m_box;
    QAbstractItemView *m_list; // the box's list, taken once: asking for it may create it
};
