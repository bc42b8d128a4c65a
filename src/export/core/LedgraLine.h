#pragma once

#include "Money.h"

#include <QDate>

// One line of the sales journal for Ledgra: a day's sales of one customer account (a debit) or
// the day's tax (a credit), against the sales account.
struct LedgraLine
{
    QDate date;
    qint64 otherAccount = 0; // the customer's Ledgra code, or the tax account
    qint64 salesAccount = 0;
    Money amount;
    QString debitOrCredit; // "DR" or "CR"
};

// The numbers Ledgra gives one export: every line shares the record and the voucher number.
struct LedgraNumbers
{
    qint64 record = 0;
    qint64 voucherNo = 0;
    QString voucher; // the prefix and the number, as Ledgra shows it
};
