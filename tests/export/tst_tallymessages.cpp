/*
 * Checks, without any server, the pieces that build and read the exchanged XML: EscapeAmpersands
 * for text, TallyMessages::amount for numbers, TallyMessages::sales and parties for whole
 * messages, and TallyReply::read for the answer. parse reads messages back with a
 * QXmlStreamReader, so most checks hold for the meaning of the entries rather than their spacing.
 * salesLayout and partiesWithAwkwardNames pin exact lines where the layout itself matters. The
 * bill helper builds one voucher with a fixed id and date, so each expected entry follows from its
 * four amounts.
 */
#include "TallyMessages.h"
#include "TallyReply.h"

#include <QHash>
#include <QLocale>
#include <QStack>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The ledger entries of a written voucher, as "deemed positive|ledger|amount".
struct Parsed
{
    QStringList entries;
    QHash<QString, QString> firstText; // first text of each element name
    QStringList ledgerAttributes;      // NAME of each LEDGER
};

// parse keeps a stack of open element names, so each text knows its element and that element's
// parent. An entry's ISDEEMEDPOSITIVE and LEDGERNAME are held until its AMOUNT arrives, which
// writes the triple. These two must therefore come before AMOUNT, and one that is missing carries
// over from the entry before.
Parsed parse(const QByteArray &message)
{
    Parsed parsed;
    QXmlStreamReader xml(message);
    QString deemed, ledger;
    QStack<QString> open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            open.push(xml.name().toString());
            if (xml.name() == QLatin1String("LEDGER"))
                parsed.ledgerAttributes << xml.attributes().value("NAME").toString();
        } else if (xml.isCharacters() && !xml.isWhitespace() && !open.isEmpty()) {
            // Text made only of whitespace has already been skipped, so layout between tags never
            // counts as an element's text.
            const QString name = open.top();
            const QString text = xml.text().toString();
            // The first text wins: later elements of the same name, such as the NAME inside a
            // ledger entry, do not replace it.
            if (!parsed.firstText.contains(name))
                parsed.firstText.insert(name, text);
            // Only direct children of an ALLLEDGERENTRIES.LIST count as entry fields.
            const bool inEntry = open.size() >= 2
                                 && open.at(open.size() - 2) == "ALLLEDGERENTRIES.LIST";
            if (inEntry && name == "ISDEEMEDPOSITIVE")
                deemed = text;
            else if (inEntry && name == "LEDGERNAME")
                ledger = text;
            else if (inEntry && name == "AMOUNT")
                parsed.entries << deemed + '|' + ledger + '|' + text;
        } else if (xml.isEndElement()) {
            open.pop();
        }
    }
    // On bad XML parse warns and returns what it read so far, so the comparisons fail with a
    // readable difference.
    if (xml.hasError())
        qWarning() << "not XML:" << xml.errorString();
    return parsed;
}

TallyVoucher bill(qint64 billNo,
                  const QString &amount,
                  const QString &tax,
                  const QString &discount,
                  const QString &addOn = "0")
{
    TallyVoucher voucher;
    voucher.billNo = billNo;
    // The fixed id lets salesLayout match the REMOTEID line exactly.
    voucher.remoteId = "Orvan-0000abcd-" + QString::number(billNo);
    voucher.date = QDate(2014, 1, 28);
    voucher.party = "Sharma & Sons";
    voucher.figures.taxable = Money::fromText(amount);
    voucher.figures.tax = Money::fromText(tax);
    voucher.figures.discount = Money::fromText(discount);
    voucher.figures.addOn = Money::fromText(addOn);
    return voucher;
}

} // namespace

// Registered so that QFETCH can carry a whole voucher per data row.
Q_DECLARE_METATYPE(TallyVoucher)

class TestTallyMessages : public QObject
{
    Q_OBJECT
private slots:
    void escapesEveryReservedCharacter_data();
    void escapesEveryReservedCharacter();
    void amountsAsPlainDecimals_data();
    void amountsAsPlainDecimals();
    void salesVoucher_data();
    void salesVoucher();
    void salesLayout();
    void partiesWithAwkwardNames();
    void readingTheAnswer_data();
    void readingTheAnswer();
};

void TestTallyMessages::escapesEveryReservedCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::addRow("ampersand between words") << "Sharma & Sons"
                                             << "Sharma &amp; Sons";
    QTest::addRow("apostrophe and angle brackets") << "O'Brien <Ltd>"
                                                   << "O&apos;Brien &lt;Ltd&gt;";
    QTest::addRow("double quote") << "The \"Inn\""
                                  << "The &quot;Inn&quot;";
    // An entity in the input stays text: its ampersand is escaped again.
    QTest::addRow("an entity stays text") << "&amp;"
                                          << "&amp;amp;";
    QTest::addRow("letters beyond ASCII unchanged") << "Café Ünal"
                                                    << "Café Ünal";
    // What XML 1.0 cannot carry would make the whole message unreadable.
    QTest::addRow("control characters as spaces")
        << QString("Sharma\x01Sons\x1b") << "Sharma Sons ";
    // Tab, CR and LF are allowed in XML 1.0, so they pass through as they are.
    QTest::addRow("tab and line ends, which XML carries, unchanged")
        << QString("A\tB\r\nC") << QString("A\tB\r\nC");
    // A surrogate pair that forms one character is kept whole.
    QTest::addRow("a character beyond the basic plane unchanged")
        << QString::fromUtf8("Dosa 🍛") << QString::fromUtf8("Dosa 🍛");
    // A lone high surrogate and U+FFFE each become U+FFFD.
    QTest::addRow("half of a pair, and a non-character, replaced")
        << QString::fromUtf16(u"A\xd800"
                              u"B\xfffe")
        << QString::fromUtf16(u"A\xfffd"
                              u"B\xfffd");
}

void TestTallyMessages::escapesEveryReservedCharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(EscapeAmpersands(text), escaped);
}

void TestTallyMessages::amountsAsPlainDecimals_data()
{
    // Amounts are written without trailing zeros and without group separators, and the sign is
    // kept.
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("text");
    QTest::addRow("whole") << "105"
                           << "105";
    QTest::addRow("negative") << "-105"
                              << "-105";
    QTest::addRow("one decimal") << "12.50"
                                 << "12.5";
    QTest::addRow("four decimals") << "0.1234"
                                   << "0.1234";
    QTest::addRow("zero") << "0"
                          << "0";
    QTest::addRow("no grouping") << "1234567.8"
                                 << "1234567.8";
}

void TestTallyMessages::amountsAsPlainDecimals()
{
    QFETCH(QString, amount);
    QFETCH(QString, text);
    QCOMPARE(TallyMessages::amount(Money::fromText(amount)), text);
}

void TestTallyMessages::salesVoucher_data()
{
    QTest::addColumn<TallyVoucher>("voucher");
    QTest::addColumn<QStringList>("entries");
    // The party is deemed positive with a negative amount, while sales and tax are positive. With
    // no discount, no Discount entry is written.
    QTest::addRow("100.00 with tax 5.00: no discount entry")
        << bill(101, "100", "5", "0")
        << QStringList{"Yes|Sharma & Sons|-105", "No|Sales|100", "No|Sales Tax|5"};
    // The discount is a debit like the party's: the voucher balances.
    QTest::addRow("discount as a balancing debit") << bill(102, "200", "10", "20")
                                                   << QStringList{"Yes|Sharma & Sons|-190",
                                                                  "No|Sales|200",
                                                                  "Yes|Discount|-20",
                                                                  "No|Sales Tax|10"};
    // The party owes the amount charged: the round-off balances the voucher, a credit or a debit.
    QTest::addRow("no tax, no discount, rounded up")
        << bill(103, "60.75", "0", "0")
        << QStringList{"Yes|Sharma & Sons|-61", "No|Sales|60.75", "No|Round Off|0.25"};
    // 60.75 is charged as 61, giving a round-off credit of 0.25; 99.40 is charged as 99, giving a
    // round-off debit of -0.4. Each voucher sums to zero.
    QTest::addRow("rounded down") << bill(104, "99.40", "0", "0")
                                  << QStringList{"Yes|Sharma & Sons|-99",
                                                 "No|Sales|99.4",
                                                 "Yes|Round Off|-0.4"};
    // 100 + 5 + 2.5 - 10 = 97.5 is charged as 98, so the round-off is 0.5. The add-on sits on its
    // own ledger, between the tax and the round-off.
    QTest::addRow("the add-on to its own ledger") << bill(105, "100", "5", "10", "2.5")
                                                  << QStringList{"Yes|Sharma & Sons|-98",
                                                                 "No|Sales|100",
                                                                 "Yes|Discount|-10",
                                                                 "No|Sales Tax|5",
                                                                 "No|Service Charge|2.5",
                                                                 "No|Round Off|0.5"};
}

void TestTallyMessages::salesVoucher()
{
    QFETCH(TallyVoucher, voucher);
    QFETCH(QStringList, entries);
    const Parsed parsed = parse(TallyMessages::sales({voucher}));
    QCOMPARE(parsed.entries, entries);
    Money sum;
    for (const QString &entry : entries)
        sum += Money::fromText(entry.section('|', 2));
    QCOMPARE(sum.format(), QStringLiteral("0.00")); // debits equal credits
    // Both dates are written as year, month and day in eight digits.
    QCOMPARE(parsed.firstText.value("DATE"), QStringLiteral("20140128"));
    QCOMPARE(parsed.firstText.value("EFFECTIVEDATE"), QStringLiteral("20140128"));
    QCOMPARE(parsed.firstText.value("VOUCHERNUMBER"), QString::number(voucher.billNo));
    QCOMPARE(parsed.firstText.value("PARTYLEDGERNAME"), QStringLiteral("Sharma & Sons"));
    QCOMPARE(parsed.firstText.value("REPORTNAME"), QStringLiteral("Vouchers"));
    QCOMPARE(parsed.firstText.value("NAME"), QString::number(voucher.billNo)); // bill allocation
}

void TestTallyMessages::salesLayout()
{
    const QByteArray message = TallyMessages::sales({bill(101, "100", "5", "0")});
    // Every line ends in CR LF, the last one included, so the number of CR LF pairs equals the
    // number of LFs.
    QVERIFY(message.endsWith("</ENVELOPE>\r\n"));
    QCOMPARE(message.count("\r\n"), message.count('\n'));
    // Splitting at LF leaves each line's CR at its end, which is why every expected line ends in
    // '\r'.
    const QList<QByteArray> lines = message.split('\n');
    QCOMPARE(lines.value(0), QByteArray("<ENVELOPE>\r"));
    // No ACTION: Tally creates or alters by the REMOTEID, so a bill sent again is not booked twice.
    QVERIFY(lines.contains("<VOUCHER REMOTEID='Orvan-0000abcd-101' VCHTYPE='Sales'>\r"));
    QVERIFY(lines.contains("<PARTYLEDGERNAME>Sharma &amp; Sons</PARTYLEDGERNAME>\r"));
    // The narration's date follows the system locale's short format, so the expected text is built
    // the same way.
    const QString shortDate = QLocale::system().toString(QDate(2014, 1, 28), QLocale::ShortFormat);
    QVERIFY(lines.contains("<NARRATION>  Bill No 101 Dt. " + shortDate.toUtf8() + "</NARRATION>\r"));
    QVERIFY(lines.contains("<BILLCREDITPERIOD/>\r"));
    QVERIFY(lines.contains("<TAXCLASSIFICATIONNAME>Sales Tax</TAXCLASSIFICATIONNAME>\r"));
}

void TestTallyMessages::partiesWithAwkwardNames()
{
    const QStringList names = {"Sharma & Sons", "O'Brien <Ltd>", "Café Ünal"};
    // One control character in one name once stopped the whole message.
    const QByteArray withControl = TallyMessages::parties({"Bell\aInn", "Cash"});
    // The bell character becomes a space in the attribute, and it reads back the same way.
    QVERIFY(withControl.contains("<LEDGER NAME='Bell Inn' ACTION='Create'>\r\n"));
    // Only the first two names are compared, because the program's own ledgers follow the
    // customers.
    QCOMPARE(parse(withControl).ledgerAttributes.mid(0, 2), (QStringList{"Bell Inn", "Cash"}));
    TallyLedgers ledgers;
    // Only the round-off ledger is renamed; the add-on ledger keeps its default, Service Charge,
    // as the expected list shows.
    ledgers.roundOff = "Rounding & Co";
    const QByteArray message = TallyMessages::parties(names, ledgers);
    // Escaping applies in element text and in the single-quoted attribute alike.
    QVERIFY(message.contains("<NAME>Sharma &amp; Sons</NAME>\r\n"));
    QVERIFY(message.contains("<LEDGER NAME='Sharma &amp; Sons' ACTION='Create'>\r\n"));
    QVERIFY(message.contains("<VATTINNUMBER>Sharma &amp; Sons</VATTINNUMBER>\r\n"));
    QVERIFY(message.contains("<PARENT>Sundry Debtors</PARENT>\r\n"));
    // The reader decodes '&amp;', so the ledger names below compare unescaped.
    const Parsed parsed = parse(message);
    // The program's own ledgers follow the customers.
    QCOMPARE(parsed.ledgerAttributes,
             QStringList(names) << "Service Charge"
                                << "Rounding & Co");
    QVERIFY(message.contains("<PARENT>Indirect Expenses</PARENT>\r\n"));
    QCOMPARE(parsed.firstText.value("REPORTNAME"), QStringLiteral("All Masters"));
}

void TestTallyMessages::readingTheAnswer_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    const int accepted = int(TallyPost::Result::Accepted);
    const int refused = int(TallyPost::Result::Refused);
    const int failed = int(TallyPost::Result::Failed);
    // The message reads the CREATED and ALTERED counters in that order.
    QTest::addRow("created") << QByteArray(
        "<RESPONSE><CREATED>1</CREATED><ALTERED>0</ALTERED><ERRORS>0</ERRORS>"
        "</RESPONSE>") << accepted
                             << "1 Records Created 0 / Records Altered ";
    // The first counter of each name in document order wins, wherever it lies, so CREATED gives 0
    // and not 9.
    QTest::addRow("counters deep inside, first of each taken")
        << QByteArray("<ENVELOPE><BODY><DATA><IMPORTRESULT><CREATED>0</CREATED><ALTERED>3"
                      "</ALTERED><ERRORS>0</ERRORS></IMPORTRESULT><CREATED>9</CREATED></DATA>"
                      "</BODY></ENVELOPE>")
        << accepted << "0 Records Created 3 / Records Altered ";
    // A LINEERROR makes the post refused, and its text becomes the message as it stands.
    QTest::addRow("line error") << QByteArray(
        "<RESPONSE><LINEERROR>Ledger 'X' does not exist!</LINEERROR><CREATED>0"
        "</CREATED><ALTERED>0</ALTERED><ERRORS>1</ERRORS></RESPONSE>")
                                << refused << "Ledger 'X' does not exist!";
    // A non-zero ERRORS count without a LINEERROR puts the count into the message.
    QTest::addRow("errors without a line error")
        << QByteArray("<RESPONSE><CREATED>0</CREATED><ALTERED>0</ALTERED><ERRORS>2</ERRORS>"
                      "</RESPONSE>")
        << refused << "Tally found 2 errors in the data";
    QTest::addRow("no counters")
        << QByteArray("<RESPONSE>TallyPrime Server is Running</RESPONSE>") << failed
        << "20604 / The answer from Tally does not say how many records were created, altered "
           "or in error";
    // A counter that is not a number counts the same as no counters at all.
    QTest::addRow("a counter that is no number")
        << QByteArray("<RESPONSE><CREATED>1</CREATED><ALTERED>0</ALTERED><ERRORS>x</ERRORS>"
                      "</RESPONSE>")
        << failed
        << "20604 / The answer from Tally does not say how many records were created, altered "
           "or in error";
    // An empty expected message selects the prefix check below, because the reader's own error
    // text follows that prefix.
    QTest::addRow("not XML") << QByteArray("Server busy") << failed << QString();
    QTest::addRow("empty") << QByteArray() << failed << QString();
}

void TestTallyMessages::readingTheAnswer()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, result);
    QFETCH(QString, message);
    const TallyPost post = TallyReply::read(reply);
    QCOMPARE(int(post.result), result);
    // For answers that are not XML, only the fixed prefix of the message is checked.
    if (message.isEmpty())
        QVERIFY2(post.message.startsWith("20603 / The answer from Tally is not XML"),
                 qPrintable(post.message));
    else
        QCOMPARE(post.message, message);
}

QTEST_GUILESS_MAIN(TestTallyMessages)
#include "tst_tallymessages.moc"
