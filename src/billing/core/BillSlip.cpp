#include "BillSlip.h"

#include "BillRules.h"
#include "BillStore.h"
#include "EscPosEncoder.h"
#include "ReceiptColumns.h"
#include "Sql.h"

#include <QSqlQuery>

namespace {

// Wide enough for 9999999.99; a larger amount still ends at the last column.
constexpr int AmountWidth = 10;
// Narrower than this, a name beside its figures would break into scraps: it takes lines of its
// own above them instead (always so on 58 mm paper).
constexpr int LeastNameWidth = 12;
// The cutter sits this many lines above the print head.
constexpr int FeedBeforeCut = 4;

Money money(const QSqlQuery &row, const char *column)
{
    return Money::fromDouble(row.value(QLatin1String(column)).toDouble());
}

// Amounts as the page bill prints them, "#0.00".
QString amount(Money value)
{
    return value.format(2);
}

// 2, 1.5, 0.25: a quantity shows the places it has.
QString quantity(Money value)
{
    QString text = value.format(4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QStringList itemLines(const ReceiptColumns &columns, const BillSlip::Item &item)
{
    const QString figures = QStringLiteral("%1 x %2 %3")
                                .arg(quantity(item.quantity),
                                     amount(item.rate),
                                     amount(item.amount).rightJustified(AmountWidth));
    if (columns.width() - int(figures.size()) - 1 >= LeastNameWidth)
        return columns.leftRight(item.name, figures);
    QStringList lines = columns.wrapped(item.name);
    lines << columns.cut(figures).rightJustified(columns.width());
    return lines;
}

QString percentLabel(const QString &label, Money percent)
{
    return percent.isZero() ? label : QStringLiteral("%1 %2 %").arg(label, amount(percent));
}

} // namespace

std::optional<BillSlip> BillSlip::read(const QSqlDatabase &db,
                                       const BillPrintQuery::Company &company,
                                       qint64 billNumber,
                                       const QString &cashier)
{
    QSqlQuery row = BillPrintQuery::rows(db, company, billNumber);
    if (!row.next())
        return std::nullopt;
    BillSlip slip;
    slip.m_company = company;
    slip.m_billNumber = billNumber;
    slip.m_date = QDate::fromString(Sql::plainValue(row.value(QStringLiteral("bdate"))).toString(),
                                    Qt::ISODate);
    slip.m_time = QTime::fromString(Sql::plainValue(row.value(QStringLiteral("btime"))).toString(),
                                    QStringLiteral("HH:mm:ss"));
    slip.m_table = row.value(QStringLiteral("tno")).toString().trimmed();
    slip.m_persons = row.value(QStringLiteral("persons")).toLongLong();
    slip.m_kotLabel = BillPrintQuery::kotLabel(row);
    slip.m_cashier = cashier.trimmed();
    slip.m_customerLines = BillPrintQuery::customerLines(row);
    slip.m_customer = row.value(QStringLiteral("cucode")).toLongLong();
    slip.m_discountPercent = money(row, "discper");
    slip.m_addOnPercent = money(row, "addper");
    do {
        BillRules::RowValues values;
        values.amount = money(row, "amount");
        values.amount1 = money(row, "amount1");
        slip.m_items.append({row.value(QStringLiteral("iname")).toString().trimmed(),
                             money(row, "qty"),
                             money(row, "rate"),
                             values.itemAmount()});
    } while (row.next());
    slip.m_figures = BillStore(db).figures(billNumber);
    return slip;
}

QByteArray BillSlip::bytes(int columnCount, bool openDrawer) const
{
    const ReceiptColumns columns(columnCount);
    EscPosEncoder slip;
    slip.initialize();
    slip.bold(true).lines(columns.centred(m_company.name)).bold(false);
    for (const QString &address : {m_company.address1, m_company.address2, m_company.address3}) {
        if (!address.trimmed().isEmpty())
            slip.lines(columns.centred(address));
    }
    slip.line();
    slip.lines(columns.leftRight(QStringLiteral("Bill No. %1").arg(m_billNumber),
                                 QStringLiteral("Date %1").arg(
                                     m_date.toString(QStringLiteral("dd/MM/yyyy")))));
    slip.lines(
        columns.leftRight(QStringLiteral("Table %1").arg(m_table),
                          QStringLiteral("Time %1").arg(m_time.toString(QStringLiteral("HH:mm")))));
    slip.lines(columns.leftRight(QStringLiteral("Persons %1").arg(m_persons), m_kotLabel));
    if (!m_cashier.isEmpty())
        slip.lines(columns.wrapped(QStringLiteral("Cashier %1").arg(m_cashier)));
    for (const QString &line : m_customerLines.split(u'\n', Qt::SkipEmptyParts))
        slip.lines(columns.wrapped(line));
    slip.line(columns.rule());
    for (const Item &item : m_items)
        slip.lines(itemLines(columns, item));
    slip.line(columns.rule());

    // The figures as the page bill shows them; a nought says nothing on a slip, the sub-total
    // and the total are always there.
    const auto figure = [&](const QString &label, Money value, bool always = false) {
        if (always || !value.isZero())
            slip.lines(columns.leftRight(label, amount(value)));
    };
    figure(QStringLiteral("Sub-total"), BillFigures::shown(m_figures.gross()), true);
    figure(percentLabel(QStringLiteral("Discount"), m_discountPercent),
           BillFigures::shown(m_figures.discount));
    figure(QStringLiteral("Tax"), BillFigures::shown(m_figures.tax));
    figure(percentLabel(QStringLiteral("Add-on"), m_addOnPercent),
           BillFigures::shown(m_figures.addOn));
    figure(QStringLiteral("Round off"), m_figures.roundOff());
    slip.bold(true).doubleHeight(true);
    slip.line(columns.leftRightCut(QStringLiteral("TOTAL"), amount(charged())));
    slip.doubleHeight(false).bold(false);
    slip.line(columns.rule());
    slip.feed(FeedBeforeCut).cut();
    if (openDrawer && isCashBill())
        slip.drawerPulse();
    return slip.bytes();
}
