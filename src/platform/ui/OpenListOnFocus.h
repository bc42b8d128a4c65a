#pragma once

#include <QObject>

class QComboBox;

// A drop-down list that opens by itself when the focus reaches it from the keyboard or the
// program, so that the cashier picks from it at once.
class OpenListOnFocus : public QObject
{
    Q_OBJECT
public:
    explicit OpenListOnFocus(QComboBox *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *m_box;
};
