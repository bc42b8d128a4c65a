#include "DbError.h"
#include "Money.h"

#include <QTest>

class TestMoney : public QObject
{
    Q_OBJECT
private slots:
    void fromText_data();
    void fromText();
    void roundedWhole_data();
    void roundedWhole();
    void arithmetic();
    void outOfRange_data();
    void outOfRange();
};

void TestMoney::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("units");
    QTest::addRow("whole") << "415" << qint64(4150000);
    QTest::addRow("four places") << "0.1234" << qint64(1234);
    QTest::addRow("fifth place half to even down") << "0.12345" << qint64(1234);
    QTest::addRow("fifth place half to even up") << "0.12355" << qint64(1236);
    QTest::addRow("negative") << "-0.5" << qint64(-5000);
    QTest::addRow("not a number") << "x" << qint64(0);
}

void TestMoney::fromText()
{
    QFETCH(QString, text);
    QFETCH(qint64, units);
    QCOMPARE(Money::fromText(text).units(), units);
}

void TestMoney::roundedWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("whole");
    QTest::addColumn<QString>("twoPlaces");
    QTest::addRow("372.50 to even below") << "372.5" << qint64(372) << "372.50";
    QTest::addRow("373.50 to even above") << "373.5" << qint64(374) << "373.50";
    QTest::addRow("small share") << "0.125" << qint64(0) << "0.12";
    QTest::addRow("negative") << "-0.5" << qint64(0) << "-0.50";
    QTest::addRow("negative share") << "-1.375" << qint64(-1) << "-1.38";
}

void TestMoney::roundedWhole()
{
    QFETCH(QString, text);
    QFETCH(qint64, whole);
    QFETCH(QString, twoPlaces);
    const Money value = Money::fromText(text);
    QCOMPARE(value.roundedWhole(), whole);
    QCOMPARE(value.format(2), twoPlaces);
}

void TestMoney::arithmetic()
{
    const Money base = Money::fromText("300");
    QCOMPARE(base.percent(Money::fromText("10")).format(), QStringLiteral("30.00"));
    QCOMPARE(Money::fromText("2.5").times(Money::fromText("40")).format(), QStringLiteral("100.00"));
    QCOMPARE(Money::fromText("100").dividedBy(3).units(), qint64(333333));
    QCOMPARE(Money::fromDouble(0.1 + 0.2), Money::fromText("0.3"));
    QVERIFY(Money::fromText("150") > Money::fromText("100"));
    QCOMPARE((base - Money::fromText("40")).format(0), QStringLiteral("260"));
}

enum class Step { FromText, FromDouble, FromWhole, Plus, Minus, Times, Percent, DividedBy };
Q_DECLARE_METATYPE(Step)

namespace {

Money run(Step step, const QString &left, const QString &right)
{
    switch (step) {
    case Step::FromText:
        return Money::fromText(left);
    case Step::FromDouble:
        return Money::fromDouble(left.toDouble());
    case Step::FromWhole:
        return Money::fromWhole(left.toLongLong());
    case Step::Plus:
        return Money::fromText(left) + Money::fromText(right);
    case Step::Minus:
        return Money::fromText(left) - Money::fromText(right);
    case Step::Times:
        return Money::fromText(left).times(Money::fromText(right));
    case Step::Percent:
        return Money::fromText(left).percent(Money::fromText(right));
    case Step::DividedBy:
        return Money::fromText(left).dividedBy(right.toLongLong());
    }
    return Money();
}

} // namespace

// An amount that does not fit is refused with a message that names it; one that fits, even at
// the very limit, is kept exactly. Nothing wraps round.
void TestMoney::outOfRange_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("result"); // four places; empty: refused
    const QString largest = "922337203685477.5807";
    QTest::addRow("largest amount typed") << Step::FromText << largest << "" << largest;
    QTest::addRow("one unit more typed") << Step::FromText << "922337203685477.5808"
                                         << ""
                                         << "";
    QTest::addRow("twenty-digit bill number") << Step::FromText << "99999999999999999999"
                                              << ""
                                              << "";
    QTest::addRow("negative beyond") << Step::FromText << "-922337203685478"
                                     << ""
                                     << "";
    QTest::addRow("huge double") << Step::FromDouble << "1e300"
                                 << ""
                                 << "";
    QTest::addRow("not a number") << Step::FromDouble << "nan"
                                  << ""
                                  << "";
    QTest::addRow("whole too large") << Step::FromWhole << "922337203685478"
                                     << ""
                                     << "";
    QTest::addRow("quantity times rate") << Step::Times << "922337203685477"
                                         << "2"
                                         << "";
    QTest::addRow("quantity times rate that fits") << Step::Times << "461168601842738"
                                                   << "2"
                                                   << "922337203685476.0000";
    QTest::addRow("sum past the limit") << Step::Plus << largest << "0.0001"
                                        << "";
    QTest::addRow("difference past the limit") << Step::Minus << "-" + largest << "0.0001"
                                               << "";
    QTest::addRow("percentage of a large amount") << Step::Percent << largest << "200"
                                                  << "";
    QTest::addRow("division by zero") << Step::DividedBy << "10"
                                      << "0"
                                      << "";
}

void TestMoney::outOfRange()
{
    QFETCH(Step, step);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, result);
    if (!result.isEmpty()) {
        QCOMPARE(run(step, left, right).format(4), result);
        return;
    }
    try {
        const Money wrong = run(step, left, right);
        QFAIL(qPrintable("not refused: " + wrong.format(4)));
    } catch (const DbError &error) {
        QCOMPARE(error.number(), Money::OutOfRange);
        QVERIFY2(error.description().startsWith("Amount out of range: "),
                 qPrintable(error.description()));
        QVERIFY(error.description().endsWith(Money::largest()));
    }
}

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
