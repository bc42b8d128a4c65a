#pragma once

#include "KitchenTicket.h"

#include <QFrame>

class QLabel;
class QPushButton;

// The kitchen's word on an order: how many of its tickets still wait for their printers and why
// the last try failed, with Retry beside it. Hidden while every ticket has printed, so that a
// ticket that did not reach the kitchen is never lost from sight.
class KitchenBar : public QFrame
{
    Q_OBJECT

public:
    explicit KitchenBar(QWidget *parent = nullptr);

    void showWaiting(const QList<KitchenTicket> &waiting);
    QString text() const;

signals:
    void retryRequested();

private:
    QLabel *m_text = nullptr;
    QPushButton *m_retry = nullptr;
};
