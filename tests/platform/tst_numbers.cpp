#include "Numbers.h"

#include <QTest>

class TestNumbers : public QObject
{
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void leadingWhole_data();
    void leadingWhole();
};

void TestNumbers::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::addRow("plain") << "12.5"
                           << "12.5";
    QTest::addRow("blanks around") << " 12.5 "
                                   << "12.5";
    QTest::addRow("blanks inside are skipped") << "1 2.5"
                                               << "12.5";
    QTest::addRow("trailing letters") << "5x"
                                      << "5";
    QTest::addRow("no number") << "abc"
                               << "0";
    QTest::addRow("empty") << ""
                           << "0";
    QTest::addRow("negative") << "-3.25"
                              << "-3.25";
    QTest::addRow("second point ends it") << "1.2.3"
                                          << "1.2";
    QTest::addRow("leading point") << ".5"
                                   << "0.5";
    QTest::addRow("comma is no decimal point") << "2,5"
                                               << "2";
    QTest::addRow("leading zeros") << "007"
                                   << "7";
    QTest::addRow("non-ASCII digits end it") << "4\u0663"
                                             << "4";
}

void TestNumbers::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QCOMPARE(Numbers::leadingNumberText(text), plain);
    QCOMPARE(Numbers::leadingNumber(text), plain.toDouble());
}

void TestNumbers::leadingWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("whole");
    QTest::addRow("half to even below") << "12.5" << qint64(12);
    QTest::addRow("half to even above") << "13.5" << qint64(14);
    QTest::addRow("just over half") << "12.5000001" << qint64(13);
    QTest::addRow("below half") << "2.49" << qint64(2);
    QTest::addRow("negative half") << "-2.5" << qint64(-2);
    QTest::addRow("negative over half") << "-2.6" << qint64(-3);
    QTest::addRow("text") << "abc" << qint64(0);
    QTest::addRow("blanks") << "  7  " << qint64(7);
}

void TestNumbers::leadingWhole()
{
    QFETCH(QString, text);
    QFETCH(qint64, whole);
    QCOMPARE(Numbers::leadingWhole(text), whole);
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
