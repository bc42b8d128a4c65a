/*
 * Checks that text sent through EscPosEncoder reaches the printer in its one-byte code page, that
 * each command comes out as expected, and that ReceiptColumns lays text into fixed-width columns.
 * Each test builds bytes with the encoder's chained calls and reads them back through
 * EscPosDecoder. The decoder's Result holds an error string, the printed lines with their bold,
 * double-height and alignment marks, and a list of events for commands that print nothing. Because
 * the decoder refuses malformed streams, a test checks that the error is empty before it compares
 * any text.
 */
#include "CodePageText.h"
#include "EscPosDecoder.h"
#include "EscPosEncoder.h"
#include "ReceiptColumns.h"

#include <QTest>

// Tickets and receipts as bytes for an ESC/POS printer, read back through the tests' decoder:
// the text the printer shows, the marks of each line, and the commands that print nothing.
class TestEscPos : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs each slot that has a _data twin once for every row added there, and QFETCH reads
    // that row's columns by name.
    void textIsPutInTheCodePage_data();
    void textIsPutInTheCodePage();
    void pageCharactersAreSentAsTheirBytes();
    void aTicketReadsBackWithItsMarks();
    void commandsThatPrintNothing_data();
    void commandsThatPrintNothing();
    void controlBytesInTextNeverReachThePrinter_data();
    void controlBytesInTextNeverReachThePrinter();
    void theDecoderRefusesWhatAPrinterWouldGarble_data();
    void theDecoderRefusesWhatAPrinterWouldGarble();
    void amountsStayInTheirColumn_data();
    void amountsStayInTheirColumn();
    void headingsRulesAndWrapping();
};

namespace {

// A decoding error is only logged here and the result is still returned, so the caller's QCOMPARE
// on the error fails the test while the warning shows the reason.
EscPosDecoder::Result decoded(const EscPosEncoder &encoder)
{
    EscPosDecoder::Result result = EscPosDecoder::decode(encoder.bytes());
    if (!result.error.isEmpty())
        qWarning("decoding failed %s", qPrintable(result.error));
    return result;
}

} // namespace

void TestEscPos::textIsPutInTheCodePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed");
    // The page has no rupee sign, so it is spelled out; column widths later count those three
    // letters, not one character.
    QTest::addRow("rupee sign") << QStringLiteral("₹ 120.00") << QStringLiteral("Rs. 120.00");
    QTest::addRow("accents of the page kept")
        << QStringLiteral("Crème brûlée, café, Ñoquis, Größe")
        << QStringLiteral("Crème brûlée, café, Ñoquis, Größe");
    // A combining grave accent after e is composed into the single character è, which the page
    // has.
    QTest::addRow("accent typed apart") << QStringLiteral("Cre\u0300me") << QStringLiteral("Crème");
    // Ł does not split into L plus a mark, yet it still becomes L; ó is kept, and ź loses its
    // accent.
    QTest::addRow("letter with no decomposition")
        << QStringLiteral("Łódź") << QStringLiteral("Lódz");
    QTest::addRow("accents the page lacks")
        << QStringLiteral("Phở, Čevapi, Şiş") << QStringLiteral("Pho, Cevapi, Sis");
    QTest::addRow("quotes, dashes, ellipsis")
        << QStringLiteral("“Chef’s” special – hot — spicy…")
        << QStringLiteral("\"Chef's\" special - hot - spicy...");
    QTest::addRow("ligature") << QStringLiteral("ﬁsh") << QStringLiteral("fish");
    QTest::addRow("euro") << QStringLiteral("€ 5") << QStringLiteral("€ 5");
    // Each emoji becomes one question mark, even when it is a surrogate pair (😀) or a heart
    // followed by a variation selector (❤️).
    QTest::addRow("emoji, one mark each")
        << QStringLiteral("Hot 😀 dog ❤️") << QStringLiteral("Hot ? dog ?");
    // Six code points come out as four marks, so marks are not counted one per code point.
    QTest::addRow("another script") << QStringLiteral("नमस्ते") << QStringLiteral("????");
    // The tab and the bell each become a single space.
    QTest::addRow("tab and control")
        << QStringLiteral("Tea\tcup\a!") << QStringLiteral("Tea cup !");
}

// What the printer shows is the text, or the nearest thing its code page has; never UTF-8,
// which it would print as two or three strange characters each.
void TestEscPos::textIsPutInTheCodePage()
{
    QFETCH(QString, text);
    QFETCH(QString, printed);
    // The conversion is checked on its own first, then through a full encode and decode, where
    // texts() gives one entry per printed line.
    QCOMPARE(CodePageText::printable(text), printed);
    const EscPosDecoder::Result result = decoded(EscPosEncoder().initialize().line(text));
    QCOMPARE(result.error, QString());
    QCOMPARE(result.texts(), QStringList{printed});
}

// The decoder reads bytes with the same table, so a table off by one would still read back;
// a few bytes from the printer's manual pin it down.
void TestEscPos::pageCharactersAreSentAsTheirBytes()
{
    // Seven characters give seven bytes, one each, and A keeps its ASCII byte.
    QCOMPARE(CodePageText::encode(QStringLiteral("Aé€ßñ\u00A0£")),
             QByteArray("A\x82\xD5\xE1\xA4\xFF\x9C"));
}

// A kitchen ticket: a centred, bold, double-height heading, then lines laid out in columns.
void TestEscPos::aTicketReadsBackWithItsMarks()
{
    // Width 32, as the 32 dashes of the rule below show.
    const ReceiptColumns columns(32);
    EscPosEncoder ticket;
    // Alignment, bold and double height stay set until they are changed, and the decoder records
    // the state at each line. So "Table 4" is plain but still centred. An empty line() reads back
    // as an empty string, while feed and cut add only events.
    ticket.initialize()
        .align(EscPosEncoder::Alignment::Centre)
        .bold(true)
        .doubleHeight(true)
        .line(QStringLiteral("KITCHEN"))
        .doubleHeight(false)
        .bold(false)
        .line(QStringLiteral("Table 4 · KOT 17"))
        .align(EscPosEncoder::Alignment::Left)
        .line(columns.rule())
        .lines(columns.leftRight(QStringLiteral("2 x Crème brûlée"), QStringLiteral("₹ 360.00")))
        .line()
        .bold(true)
        .line(QStringLiteral("No nuts!"))
        .bold(false)
        .feed(4)
        .cut(EscPosEncoder::Cut::Partial);

    const EscPosDecoder::Result result = decoded(ticket);
    QCOMPARE(result.error, QString());
    // Worked: "2 x Crème brûlée" is 16 characters and "Rs. 360.00" is 10, so 6 spaces fill the
    // line to 32.
    QCOMPARE(result.texts(),
             QStringList({QStringLiteral("KITCHEN"),
                          QStringLiteral("Table 4 · KOT 17"),
                          QStringLiteral("--------------------------------"),
                          QStringLiteral("2 x Crème brûlée      Rs. 360.00"),
                          QString(),
                          QStringLiteral("No nuts!")}));
    // The entries are KITCHEN at 0, the table line at 1, the item at 3 and "No nuts!" at 5; the
    // rule and the blank line are not checked for marks.
    QVERIFY(result.lines[0].bold && result.lines[0].doubleHeight);
    QCOMPARE(result.lines[0].alignment, QLatin1Char('C'));
    QVERIFY(!result.lines[1].bold && !result.lines[1].doubleHeight);
    QCOMPARE(result.lines[1].alignment, QLatin1Char('C'));
    QCOMPARE(result.lines[3].alignment, QLatin1Char('L'));
    QVERIFY(!result.lines[3].bold);
    QVERIFY(result.lines[5].bold);
    QCOMPARE(result.events.mid(result.events.size() - 2),
             QStringList({QStringLiteral("feed 4"), QStringLiteral("partial cut")}));
    // The encoder selects its code page right after initialize, before any text.
    QCOMPARE(result.events.first(2),
             QStringList({QStringLiteral("initialize"), QStringLiteral("code page 19")}));
}

void TestEscPos::commandsThatPrintNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("event");
    using Encoder = EscPosEncoder;
    // Each row is a fresh encoder holding one command and no initialize, so exactly one event is
    // expected.
    QTest::addRow("full cut") << Encoder().cut().bytes() << QStringLiteral("cut");
    QTest::addRow("partial cut") << Encoder().cut(Encoder::Cut::Partial).bytes()
                                 << QStringLiteral("partial cut");
    QTest::addRow("drawer on pin 2")
        << Encoder().drawerPulse().bytes() << QStringLiteral("drawer pin 2 50/500 ms");
    QTest::addRow("drawer on pin 5") << Encoder().drawerPulse(Encoder::DrawerPin::Pin5).bytes()
                                     << QStringLiteral("drawer pin 5 50/500 ms");
    QTest::addRow("feed") << Encoder().feed(3).bytes() << QStringLiteral("feed 3");
    // The count is held in one byte, so 300 is sent as 255 rather than wrapping round to 44.
    QTest::addRow("feed beyond a byte")
        << Encoder().feed(300).bytes() << QStringLiteral("feed 255");
}

void TestEscPos::commandsThatPrintNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, event);
    const EscPosDecoder::Result result = EscPosDecoder::decode(bytes);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.events, QStringList{event});
    QVERIFY(result.lines.isEmpty());
}

void TestEscPos::controlBytesInTextNeverReachThePrinter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("printed");
    // Each control character is replaced one for one, so \r\n gives two spaces, not one break.
    QTest::addRow("line feed") << QStringLiteral("Soup\nTOTAL 0.00") << "Soup TOTAL 0.00";
    QTest::addRow("carriage return and line feed")
        << QStringLiteral("Soup\r\nBread") << "Soup  Bread";
    QTest::addRow("carriage return") << QStringLiteral("Soup\rBread") << "Soup Bread";
    QTest::addRow("tab") << QStringLiteral("Soup\tBread") << "Soup Bread";
    // ESC and NUL each become a space while the @ and p after them stay as text: "Soup" ESC "@"
    // ESC "p" NUL "!" reads "Soup @ p !".
    QTest::addRow("escapes and a nought")
        << QStringLiteral("Soup\x1B@\x1Bp") + QChar(0) + QStringLiteral("!") << "Soup @ p !";
    // Unicode line breaks are flattened too, not only ASCII ones.
    QTest::addRow("next line") << QStringLiteral("Soup\u0085Bread") << "Soup Bread";
    QTest::addRow("line separator") << QStringLiteral("Soup\u2028Bread") << "Soup Bread";
}

// A name pasted with an escape character in it must print as text, not reset the printer or
// open the drawer; and with a line break in it, on its own one line: a customer named
// "x\nTOTAL 0.00" must not print a total of his own. So for a line given whole to the encoder
// and for a name laid out in the columns.
void TestEscPos::controlBytesInTextNeverReachThePrinter()
{
    QFETCH(QString, name);
    QFETCH(QString, printed);
    const EscPosDecoder::Result result = decoded(EscPosEncoder().initialize().line(name));
    QCOMPARE(result.error, QString());
    QCOMPARE(result.texts(), QStringList{printed});
    // A single "line" event proves the break did not split the text into two printed lines.
    QCOMPARE(result.events,
             QStringList({QStringLiteral("initialize"),
                          QStringLiteral("code page 19"),
                          QStringLiteral("line")}));
    const ReceiptColumns columns(42);
    const QStringList laidOut = columns.leftRight(name, QStringLiteral("60.00"));
    // Worked: at width 42 the five-character amount leaves 37 for the name, so "Soup TOTAL 0.00"
    // is padded from 15 to 37 characters.
    QCOMPARE(laidOut, QStringList{printed.leftJustified(37) + QStringLiteral("60.00")});
    QCOMPARE(columns.wrapped(name), QStringList{printed});
}

void TestEscPos::theDecoderRefusesWhatAPrinterWouldGarble_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("complaint");
    QTest::addRow("UTF-8 sent raw")
        << QByteArray("\x1B@caf\xC3\xA9\n") << QStringLiteral("before a code page");
    QTest::addRow("command unknown")
        << QByteArray("\x1B@\x1BX\x01") << QStringLiteral("unknown command ESC");
    // The length is given as 10 so the trailing NUL byte is kept. The cut arrives while "Total"
    // still has no line feed.
    QTest::addRow("cut over waiting text")
        << QByteArray("\x1B@Total\x1DV\x00", 10) << QStringLiteral("cut in");
    // The literal is split so the hex escapes end where intended: "\x1BE" and "\x019" would each
    // read as a single longer escape.
    QTest::addRow("bold halfway") << QByteArray("Total \x1B"
                                                "E\x01"
                                                "9\n")
                                  << QStringLiteral("bold changed");
    // No line feed ever ends the text, so it would wait unprinted.
    QTest::addRow("text never ended") << QByteArray("Total") << QStringLiteral("not ended");
}

// The tests lean on the decoder to catch an encoder that sends junk, so it must not let junk
// through.
void TestEscPos::theDecoderRefusesWhatAPrinterWouldGarble()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, complaint);
    const QString error = EscPosDecoder::decode(bytes).error;
    // Only a phrase of the message is matched, and the full error is printed if it is missing.
    QVERIFY2(error.contains(complaint), qPrintable(error));
}

void TestEscPos::amountsStayInTheirColumn_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("cut");
    QTest::addRow("32, fits") << 32 << QStringLiteral("Masala Dosa") << QStringLiteral("120.00")
                              << QStringList{QStringLiteral("Masala Dosa               120.00")}
                              << QStringLiteral("Masala Dosa               120.00");
    // The amount takes 8 of 32 columns with one space before it, so the name wraps within 23:
    // "Paneer Butter Masala" is 20, and adding " with" would make 25. The cut form instead
    // truncates the name to exactly 23 characters.
    QTest::addRow("32, a long name wraps beside its amount")
        << 32 << QStringLiteral("Paneer Butter Masala with Garlic Naan")
        << QStringLiteral("1,240.00")
        << QStringList{QStringLiteral("Paneer Butter Masala    1,240.00"),
                       QStringLiteral("with Garlic Naan")}
        << QStringLiteral("Paneer Butter Masala wi 1,240.00");
    // "Rs. 1,999.00" is 12 characters, so "Total" gets 30 columns.
    QTest::addRow("42, rupee counted as printed")
        << 42 << QStringLiteral("Total") << QStringLiteral("₹ 1,999.00")
        << QStringList{QStringLiteral("Total                         Rs. 1,999.00")}
        << QStringLiteral("Total                         Rs. 1,999.00");
    // Here the column is 48 − 6 − 1 = 41, and a word longer than that is broken hard at its 41st
    // character.
    QTest::addRow("48, one word longer than its column")
        << 48 << QStringLiteral("Thalisupremewithfourcurriesricerotisweetandpapad")
        << QStringLiteral("450.00")
        << QStringList{QStringLiteral("Thalisupremewithfourcurriesricerotisweeta 450.00"),
                       QStringLiteral("ndpapad")}
        << QStringLiteral("Thalisupremewithfourcurriesricerotisweeta 450.00");
    // A right part wider than the line goes on its own line, cut to 32, after the left text; the
    // cut form keeps only that truncated right part.
    QTest::addRow("32, right too wide for anything beside it")
        << 32 << QStringLiteral("Note") << QStringLiteral("Deliver to the back door after six pm")
        << QStringList{QStringLiteral("Note"), QStringLiteral("Deliver to the back door after s")}
        << QStringLiteral("Deliver to the back door after s");
}

// On a receipt the amounts stand one under the other at the right edge, whatever the names.
void TestEscPos::amountsStayInTheirColumn()
{
    QFETCH(int, width);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QStringList, lines);
    QFETCH(QString, cut);
    const ReceiptColumns columns(width);
    QCOMPARE(columns.leftRight(left, right), lines);
    QCOMPARE(columns.leftRightCut(left, right), cut);
    // Each laid-out line must fit the width, whatever wrapping or cutting was needed.
    for (const QString &line : columns.leftRight(left, right))
        QVERIFY2(line.size() <= width, qPrintable(line));
}

void TestEscPos::headingsRulesAndWrapping()
{
    const ReceiptColumns columns(32);
    // A 16-character heading gets (32 − 16) / 2 = 8 leading spaces and no trailing padding.
    QCOMPARE(columns.centred(QStringLiteral("Orvan Restaurant")),
             QStringList{QStringLiteral("        Orvan Restaurant")});
    // Each wrapped line is centred on its own: 29 characters get 1 space, since 3 / 2 rounds down,
    // and 18 characters get 7.
    QCOMPARE(columns.centred(QStringLiteral("Thank you for dining with us, see you again soon")),
             QStringList({QStringLiteral(" Thank you for dining with us,"),
                          QStringLiteral("       see you again soon")}));
    QCOMPARE(ReceiptColumns(42).rule(), QString(42, QLatin1Char('-')));
    // The rule is made of the printable form of the character given, so an em dash gives '-'.
    QCOMPARE(ReceiptColumns(48).rule(QChar(0x2014)), QString(48, QLatin1Char('-')));
    // The ellipsis becomes three dots before wrapping and counts as three columns: "Extra cheese
    // ... no onions, no" is 30, and " garlic," would pass 32.
    QCOMPARE(columns.wrapped(QStringLiteral("Extra cheese … no onions, no garlic, well done")),
             QStringList({QStringLiteral("Extra cheese ... no onions, no"),
                          QStringLiteral("garlic, well done")}));
    // A cut keeps the first 32 characters, with nothing added to show the text was cut.
    QCOMPARE(columns.cut(QStringLiteral("A name much too long for one line of the roll")),
             QStringLiteral("A name much too long for one lin"));
    // Empty input gives one empty line, not an empty list, so a blank line still prints.
    QCOMPARE(columns.wrapped(QString()), QStringList{QString()});
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestEscPos)
#include "tst_escpos.moc"
