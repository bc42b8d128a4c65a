#pragma once

#include "ReceiptsFixture.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;
class ReceiptEntryScreen;

// The receipts fixture signed in as a super user, with the layouts beside the program and the
// Receipt Entries screen open on it at a fixed moment (5 March 2024, 19:45:10).
class ReceiptScreenFixture : public ReceiptsFixture
{
public:
    ReceiptScreenFixture();
    ~ReceiptScreenFixture();

    ReceiptEntryScreen *screen = nullptr;

    void reopenScreen();
    QLineEdit *box(const QString &objectName) const;
    QComboBox *list(const QString &objectName) const;
    QString text(const QString &objectName) const;
    // Puts the focus on the control and types over its text.
    void typeInto(const QString &objectName, const QString &text) const;
    // A key on the control that has the focus.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    QWidget *focused() const;
    // Chooses the party in cmbCust and cmbDebtor: the bank receives from Sharma Traders.
    void chooseParties() const;
    // Types the bill number, lowers its due amount when an amount is given, and presses Add.
    void addBill(qint64 billNo, const QString &amount = QString()) const;
};
