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

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
