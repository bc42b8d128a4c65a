#pragma once

#include "TallyVoucher.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Every character XML reserves (& < > ' ") as its entity, and a character XML cannot carry (a
// control character, a lone surrogate) as a space or U+FFFD, so that any name makes a message
// that parses; the name is the one the program has always used, from when only "&" was escaped.
QString EscapeAmpersands(const QString &text);

// Tally's XML import messages, as UTF-8 text with CRLF line ends, one element a line.
namespace TallyMessages {

// "All Masters": one ledger under Sundry Debtors for each name, then the ledgers of the add-on
// (under Indirect Incomes) and of the round-off (under Indirect Expenses).
QByteArray parties(const QStringList &names, const TallyLedgers &ledgers = TallyLedgers());

// "Vouchers": one sales voucher for each bill.
QByteArray sales(const QList<TallyVoucher> &vouchers);

// Plain decimals with only the digits they need: 105, -105, 12.5.
QString amount(Money value);

// yyyymmdd
QString date(const QDate &date);

} // namespace TallyMessages
