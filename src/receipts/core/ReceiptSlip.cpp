#include "ReceiptSlip.h"

#include "EscPosEncoder.h"
#include "ReceiptColumns.h"
#include "ReceiptStore.h"

namespace {

constexpr int FeedBeforeCut = 4; // the cutter sits this many lines above the print head

QString partyName(const QList<Party> &parties, qint64 code)
{
    for (const Party &party : parties) {
        if (party.code == code)
            return party.name.trimmed();
    }
    // A party gone from the customer master is still the one the receipt names.
    return QStringLiteral("code %1").arg(code);
}

} // namespace

std::optional<ReceiptSlip> ReceiptSlip::read(const QSqlDatabase &db,
                                             const QString &companyName,
                                             qint64 receiptCode)
{
    const ReceiptStore store(db);
    const std::optional<Receipt> receipt = store.load(receiptCode);
    if (!receipt)
        return std::nullopt;
    ReceiptSlip slip;
    slip.m_companyName = companyName;
    slip.m_receipt = *receipt;
    const QList<Party> parties = store.parties();
    slip.m_receivedFrom = partyName(parties, receipt->receivedFrom);
    slip.m_paymentMode = partyName(parties, receipt->paymentMode);
    return slip;
}

QByteArray ReceiptSlip::bytes(int columnCount) const
{
    const ReceiptColumns columns(columnCount);
    EscPosEncoder slip;
    slip.initialize();
    slip.bold(true)
        .lines(columns.centred(m_companyName))
        .lines(columns.centred(QStringLiteral("RECEIPT")))
        .bold(false);
    slip.line();
    slip.lines(columns.leftRight(QStringLiteral("Receipt No. %1").arg(m_receipt.code),
                                 QStringLiteral("Date %1").arg(
                                     m_receipt.date.toString(QStringLiteral("dd/MM/yyyy")))));
    // An older row's time that does not read is printed as the data file holds it.
    const QString time = m_receipt.time.isValid() ? m_receipt.time.toString(QStringLiteral("HH:mm"))
                                                  : m_receipt.storedTime.trimmed();
    if (!time.isEmpty())
        slip.lines(columns.leftRight(QString(), QStringLiteral("Time %1").arg(time)));
    slip.lines(columns.wrapped(QStringLiteral("Received from %1").arg(m_receivedFrom)));
    slip.lines(columns.wrapped(QStringLiteral("Paid into %1").arg(m_paymentMode)));
    slip.line(columns.rule());
    slip.lines(columns.leftRight(QStringLiteral("Bill No."), QStringLiteral("Amount")));
    for (const ReceiptLine &line : m_receipt.lines)
        slip.lines(columns.leftRight(QString::number(line.billNo), line.amount.format(2)));
    slip.line(columns.rule());
    slip.bold(true).doubleHeight(true);
    slip.line(columns.leftRightCut(QStringLiteral("TOTAL"), m_receipt.amount.format(2)));
    slip.doubleHeight(false).bold(false);
    if (!m_receipt.remark.trimmed().isEmpty())
        slip.lines(columns.wrapped(m_receipt.remark.trimmed()));
    slip.line(columns.rule());
    slip.feed(FeedBeforeCut).cut();
    return slip.bytes();
}
