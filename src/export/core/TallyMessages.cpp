#include "TallyMessages.h"

#include <QLocale>

namespace {

// XML 1.0 carries no control character but the tab and the line ends, nor half of a surrogate
// pair or the two non-characters U+FFFE and U+FFFF: one of them in a name made the whole
// message unreadable to Tally. A control character in a name means nothing to anyone, so it
// stands as a space; a lone half of a pair as U+FFFD. Whatever XML carries is left as it was,
// so that a ledger is spelt as every earlier message spelt it.
bool isControl(char16_t c)
{
    return c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
}

} // namespace

QString EscapeAmpersands(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'&':
            escaped += QLatin1String("&amp;");
            break;
        case u'<':
            escaped += QLatin1String("&lt;");
            break;
        case u'>':
            escaped += QLatin1String("&gt;");
            break;
        case u'\'':
            escaped += QLatin1String("&apos;");
            break;
        case u'"':
            escaped += QLatin1String("&quot;");
            break;
        case 0xfffe:
        case 0xffff:
            escaped += QChar(QChar::ReplacementCharacter);
            break;
        default:
            if (isControl(c.unicode())) {
                escaped += u' ';
            } else if (c.isHighSurrogate() && i + 1 < text.size()
                       && text.at(i + 1).isLowSurrogate()) {
                escaped += c;
                escaped += text.at(++i);
            } else if (c.isSurrogate()) {
                escaped += QChar(QChar::ReplacementCharacter);
            } else {
                escaped += c;
            }
        }
    }
    return escaped;
}

namespace TallyMessages {
namespace {

class Lines
{
public:
    Lines &operator<<(const QString &line)
    {
        m_text += line.toUtf8();
        m_text += "\r\n";
        return *this;
    }
    QByteArray take() { return std::move(m_text); }

private:
    QByteArray m_text;
};

QString element(const QString &name, const QString &text)
{
    return u'<' + name + u'>' + text + QStringLiteral("</") + name + u'>';
}

void open(Lines &lines, const QString &reportName)
{
    lines << QStringLiteral("<ENVELOPE>") << QStringLiteral("<HEADER>")
          << element(QStringLiteral("TALLYREQUEST"), QStringLiteral("Import Data"))
          << QStringLiteral("</HEADER>") << QStringLiteral("<BODY>")
          << QStringLiteral("<IMPORTDATA>") << QStringLiteral("<REQUESTDESC>")
          << element(QStringLiteral("REPORTNAME"), reportName) << QStringLiteral("</REQUESTDESC>")
          << QStringLiteral("<REQUESTDATA>");
}

void close(Lines &lines)
{
    lines << QStringLiteral("</REQUESTDATA>") << QStringLiteral("</IMPORTDATA>")
          << QStringLiteral("</BODY>") << QStringLiteral("</ENVELOPE>");
}

void party(Lines &lines, const QString &name)
{
    const QString n = EscapeAmpersands(name);
    lines << QStringLiteral("<TALLYMESSAGE xmlns:UDF='TallyUDF'>")
          << QStringLiteral("<LEDGER NAME='") + n + QStringLiteral("' ACTION='Create'>")
          << QStringLiteral("<NAME.LIST>") << element(QStringLiteral("NAME"), n)
          << QStringLiteral("</NAME.LIST>")
          << element(QStringLiteral("PARENT"), QStringLiteral("Sundry Debtors"))
          << element(QStringLiteral("ISBILLWISEON"), QStringLiteral("Yes"))
          << element(QStringLiteral("AFFECTSSTOCK"), QStringLiteral("No"))
          << element(QStringLiteral("VATTINNUMBER"), n) << QStringLiteral("</LEDGER>")
          << QStringLiteral("</TALLYMESSAGE>");
}

void ledger(Lines &lines, const QString &name, const QString &group)
{
    const QString n = EscapeAmpersands(name);
    lines << QStringLiteral("<TALLYMESSAGE xmlns:UDF='TallyUDF'>")
          << QStringLiteral("<LEDGER NAME='") + n + QStringLiteral("' ACTION='Create'>")
          << QStringLiteral("<NAME.LIST>") << element(QStringLiteral("NAME"), n)
          << QStringLiteral("</NAME.LIST>") << element(QStringLiteral("PARENT"), group)
          << element(QStringLiteral("AFFECTSSTOCK"), QStringLiteral("No"))
          << QStringLiteral("</LEDGER>") << QStringLiteral("</TALLYMESSAGE>");
}

QString yesNo(bool yes)
{
    return element(QStringLiteral("ISDEEMEDPOSITIVE"),
                   yes ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// A credit (the sales, the tax) or, deemed positive with a negative amount, a debit.
void entry(Lines &lines, bool deemedPositive, const QString &ledger, Money value, bool taxClass)
{
    const QString name = EscapeAmpersands(ledger);
    lines << QStringLiteral("<ALLLEDGERENTRIES.LIST>")
          << element(QStringLiteral("REMOVEZEROENTRIES"), QStringLiteral("No"))
          << yesNo(deemedPositive);
    if (taxClass)
        lines << element(QStringLiteral("TAXCLASSIFICATIONNAME"), name);
    lines << element(QStringLiteral("LEDGERNAME"), name)
          << element(QStringLiteral("AMOUNT"), amount(value))
          << QStringLiteral("</ALLLEDGERENTRIES.LIST>");
}

// A credit, or a debit when the value is below zero (deemed positive, negative amount).
void creditOrDebit(Lines &lines, const QString &ledger, Money value)
{
    if (!value.isZero())
        entry(lines, value < Money(), ledger, value, false);
}

void voucher(Lines &lines, const TallyVoucher &bill)
{
    const QString b = EscapeAmpersands(QString::number(bill.billNo));
    const QString p = EscapeAmpersands(bill.party);
    const QString d = date(bill.date);
    const Money owed = bill.total();
    // The party's entry is the debit: negative.
    const Money a = owed > Money() ? -owed : owed;
    const QString shortDate = QLocale::system().toString(bill.date, QLocale::ShortFormat);
    lines << QStringLiteral("<TALLYMESSAGE xmlns:UDF='TallyUDF'>")
          // Without an ACTION, Tally creates or alters by the REMOTEID.
          << QStringLiteral("<VOUCHER REMOTEID='") + EscapeAmpersands(bill.remoteId)
                 + QStringLiteral("' VCHTYPE='Sales'>")
          << element(QStringLiteral("ISOPTIONAL"), QStringLiteral("No"))
          << element(QStringLiteral("USEFORGAINLOSS"), QStringLiteral("No"))
          << element(QStringLiteral("USEFORCOMPOUND"), QStringLiteral("No"))
          << element(QStringLiteral("VOUCHERTYPENAME"), QStringLiteral("Sales"))
          << element(QStringLiteral("DATE"), d) << element(QStringLiteral("EFFECTIVEDATE"), d)
          << element(QStringLiteral("ISINVOICE"), QStringLiteral("No"))
          << element(QStringLiteral("VOUCHERNUMBER"), b)
          << element(QStringLiteral("PARTYLEDGERNAME"), p)
          << element(QStringLiteral("NARRATION"),
                     QStringLiteral("  Bill No ") + b + QStringLiteral(" Dt. ")
                         + EscapeAmpersands(shortDate))
          << QStringLiteral("<ALLLEDGERENTRIES.LIST>") << yesNo(true)
          << element(QStringLiteral("LEDGERNAME"), p)
          << element(QStringLiteral("AMOUNT"), amount(a))
          << QStringLiteral("<BILLALLOCATIONS.LIST>") << element(QStringLiteral("NAME"), b)
          << element(QStringLiteral("BILLTYPE"), QStringLiteral("New Ref"))
          << QStringLiteral("<BILLCREDITPERIOD/>") << element(QStringLiteral("AMOUNT"), amount(a))
          << QStringLiteral("</BILLALLOCATIONS.LIST>")
          << QStringLiteral("</ALLLEDGERENTRIES.LIST>");
    // The figures as the bill shows them; the round-off makes them add up to what is owed.
    const BillFigures &figures = bill.figures;
    entry(lines, false, bill.ledgers.sales, BillFigures::shown(figures.gross()), false);
    // The discount is a debit like the party's, so that the voucher's debits equal its credits.
    if (!figures.discount.isZero())
        entry(lines, true, bill.ledgers.discount, -BillFigures::shown(figures.discount), false);
    if (!figures.tax.isZero())
        entry(lines, false, bill.ledgers.tax, BillFigures::shown(figures.tax), true);
    creditOrDebit(lines, bill.ledgers.addOn, BillFigures::shown(figures.addOn));
    creditOrDebit(lines, bill.ledgers.roundOff, figures.roundOff());
    lines << QStringLiteral("</VOUCHER>") << QStringLiteral("</TALLYMESSAGE>");
}

} // namespace

QByteArray parties(const QStringList &names, const TallyLedgers &ledgers)
{
    Lines lines;
    open(lines, QStringLiteral("All Masters"));
    for (const QString &name : names)
        party(lines, name);
    // The program's own ledgers: Tally refuses a voucher that names one it does not know.
    ledger(lines, ledgers.addOn, QStringLiteral("Indirect Incomes"));
    ledger(lines, ledgers.roundOff, QStringLiteral("Indirect Expenses"));
    close(lines);
    return lines.take();
}

QByteArray sales(const QList<TallyVoucher> &vouchers)
{
    Lines lines;
    open(lines, QStringLiteral("Vouchers"));
    for (const TallyVoucher &bill : vouchers)
        voucher(lines, bill);
    close(lines);
    return lines.take();
}

QString amount(Money value)
{
    QString text = value.format(4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString date(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace TallyMessages
