#include "BillRules.h"
#include "Settings.h"
#include "TestFolder.h"

#include <QTest>

namespace {
Money m(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}
} // namespace

class TestBillRules : public QObject
{
    Q_OBJECT
private slots:
    void panelAndRows_data();
    void panelAndRows();
    void noPersonsKeepsTheTaxShown();
    void figuresAddUpToTheAmountCharged_data();
    void figuresAddUpToTheAmountCharged();
    void settingsAreReadWhenAsked();
};

// Lines: one taxable line of 300 and one non-taxable line of 100, as in the worked examples.
void TestBillRules::panelAndRows_data()
{
    QTest::addColumn<bool>("allItems");
    QTest::addColumn<qint64>("perPerson");
    QTest::addColumn<qint64>("persons");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("addOn");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("taxableRowStax");
    QTest::addColumn<QString>("otherRowStax");

    QTest::addRow("2 persons: 150 a head is taxed") << false << qint64(100) << qint64(2) << "0"
                                                    << "0"
                                                    << "15.00" << qint64(415) << "15"
                                                    << "0";
    QTest::addRow("4 persons: 75 a head is not") << false << qint64(100) << qint64(4) << "0"
                                                 << "0"
                                                 << "0.00" << qint64(400) << "0"
                                                 << "0";
    QTest::addRow("10 percent discount comes off the base")
        << false << qint64(100) << qint64(2) << "10"
        << "0"
        << "13.00" << qint64(373) << "13.5"
        << "-0.5";
    QTest::addRow("tax on all items") << true << qint64(100) << qint64(2) << "0"
                                      << "0"
                                      << "20.00" << qint64(420) << "15"
                                      << "5";
    QTest::addRow("exactly the threshold is not taxed") << false << qint64(150) << qint64(2) << "0"
                                                        << "0"
                                                        << "0.00" << qint64(400) << "0"
                                                        << "0";
    QTest::addRow("threshold 0 taxes every bill") << false << qint64(0) << qint64(40) << "0"
                                                  << "0"
                                                  << "15.00" << qint64(415) << "15"
                                                  << "0";
    QTest::addRow("add-on on all lines whatever the discount")
        << false << qint64(100) << qint64(4) << "10"
        << "10"
        << "0.00" << qint64(400) << "0"
        << "0";
}

void TestBillRules::panelAndRows()
{
    QFETCH(bool, allItems);
    QFETCH(qint64, perPerson);
    QFETCH(qint64, persons);
    QFETCH(QString, discount);
    QFETCH(QString, addOn);
    QFETCH(QString, tax);
    QFETCH(qint64, total);
    QFETCH(QString, taxableRowStax);
    QFETCH(QString, otherRowStax);

    BillSettings settings;
    settings.taxRate = m("5");
    settings.perPerson = perPerson;
    settings.taxOnAllItems = allItems;
    const BillRules rules(settings);
    const Money d = Money::fromText(discount);
    const Money a = Money::fromText(addOn);

    const BillRules::PanelFigures panel = rules.panel(m("100"), m("300"), persons, d, a);
    QCOMPARE(panel.tax.format(), tax);
    QCOMPARE(panel.total, total);
    QCOMPARE(panel.discount, m("400").percent(d));
    QCOMPARE(panel.addOn, m("400").percent(a));

    const bool taxed = rules.isTaxed(rules.taxBase(m("100"), m("300")), persons);
    const BillRules::RowValues taxable = rules.row(m("1"), m("300"), true, d, a, taxed);
    const BillRules::RowValues other = rules.row(m("2"), m("50"), false, d, a, taxed);
    QCOMPARE(taxable.amount1, m("300"));
    QVERIFY(taxable.amount.isZero());
    QCOMPARE(other.amount, m("100"));
    QVERIFY(other.amount1.isZero());
    QCOMPARE(taxable.stax, Money::fromText(taxableRowStax));
    QCOMPARE(other.stax, Money::fromText(otherRowStax));
    QCOMPARE(taxable.disc + other.disc, panel.discount);
    QCOMPARE(taxable.addamt + other.addamt, panel.addOn);
    // The stored rows add up to what the panel showed.
    QCOMPARE(taxable.stax + other.stax, panel.tax);
    QCOMPARE((taxable.net() + other.net()).roundedWhole(), panel.total);
}

void TestBillRules::noPersonsKeepsTheTaxShown()
{
    BillSettings settings;
    settings.taxRate = m("5");
    const BillRules rules(settings);
    const BillRules::PanelFigures panel
        = rules.panel(m("100"), m("300"), 0, m("10"), m("0"), m("15"));
    QCOMPARE(panel.tax, m("15"));
    QCOMPARE(panel.discount, m("40"));
    QCOMPARE(panel.total, qint64(375));
    QVERIFY(!rules.isTaxed(m("300"), 0));
}

void TestBillRules::settingsAreReadWhenAsked()
{
    TestFolder folder;
    WriteIniValue("Database", "STax", " 12.5 ");
    WriteIniValue("Database", "PerPerson", "99.5");
    WriteIniValue("Database", "TaxOnAllItems", "1");
    WriteIniValue("Database", "RefError", "abc");
    const BillSettings settings = BillSettings::read();
    QCOMPARE(settings.taxRate, m("12.5"));
    QCOMPARE(settings.perPerson, qint64(100)); // whole number, half to even
    QVERIFY(settings.taxOnAllItems);
    QVERIFY(!settings.referenceRequired);
    QCOMPARE(BillRules::total(m("372"), m("0.5"), Money(), Money(), Money()), qint64(372));
    QCOMPARE(BillRules::total(m("373"), m("0.5"), Money(), Money(), Money()), qint64(374));
}

// The awkward bills: what the panel, the printed bill, the reports and the exports all take as
// the bill's amount is the net rounded to a whole number, and the round-off makes the figures
// as shown (two places) add up to it. Tax 5 % above 100 a head.
void TestBillRules::figuresAddUpToTheAmountCharged_data()
{
    QTest::addColumn<QString>("lines"); // quantity x rate, "t" for a taxable item
    QTest::addColumn<qint64>("persons");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("addOn");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("charged");
    QTest::addColumn<QString>("roundOff");

    // 1.003 x 101.19 = 101.4936, add-on 0.0055: the panel once showed 102 for it.
    QTest::addRow("fractional quantity, a tiny add-on") << "1.003x101.19" << qint64(1) << "0"
                                                        << "0.0054"
                                                        << "101.4991"
                                                        << "101"
                                                        << "-0.50";
    QTest::addRow("a net on the half goes to the even whole: down") << "1x286.5" << qint64(3) << "0"
                                                                    << "0"
                                                                    << "286.5000"
                                                                    << "286"
                                                                    << "-0.50";
    QTest::addRow("a net on the half goes to the even whole: up") << "1x287.5" << qint64(3) << "0"
                                                                  << "0"
                                                                  << "287.5000"
                                                                  << "288"
                                                                  << "0.50";
    // 1.5 x 33.33 = 49.995, shown as 50.00 (half to even), charged 50.
    QTest::addRow("a figure ending in a half cent") << "1.5x33.33" << qint64(1) << "0"
                                                    << "0"
                                                    << "49.9950"
                                                    << "50"
                                                    << "0.00";
    QTest::addRow("per-person tax, discount and add-on together")
        << "1x300t,1x100" << qint64(2) << "10"
        << "2.5"
        << "383.0000"
        << "383"
        << "0.00";
    QTest::addRow("a line without tax on a taxed bill") << "3x33.35t,1x19.99" << qint64(1) << "7.5"
                                                        << "0"
                                                        << "115.5893"
                                                        << "116"
                                                        << "0.41";
    QTest::addRow("the credit bill that was owed 286.98 and charged 287")
        << "1x286.975" << qint64(1) << "0"
        << "0"
        << "286.9750"
        << "287"
        << "0.02";
}

void TestBillRules::figuresAddUpToTheAmountCharged()
{
    QFETCH(QString, lines);
    QFETCH(qint64, persons);
    QFETCH(QString, discount);
    QFETCH(QString, addOn);
    BillSettings settings;
    settings.taxRate = m("5");
    settings.perPerson = 100;
    QList<OrderLine> order;
    for (const QString &text : lines.split(u',')) {
        OrderLine line;
        line.itemCode = order.size() + 1;
        line.taxable = text.endsWith(u't');
        line.quantity = Money::fromText(text.section(u'x', 0, 0));
        line.rate = Money::fromText(text.section(u'x', 1));
        line.amount = line.quantity->times(*line.rate);
        order << line;
    }
    const BillFigures bill = BillRules(settings).figures(order,
                                                         persons,
                                                         Money::fromText(discount),
                                                         Money::fromText(addOn));
    QTEST(bill.net().format(4), "net");
    QTEST(bill.charged().format(0), "charged");
    QTEST(bill.roundOff().format(2), "roundOff");
    // The figures as shown and the round-off add up to the amount charged, to the cent.
    QCOMPARE(BillFigures::shown(bill.gross()) + BillFigures::shown(bill.tax)
                 - BillFigures::shown(bill.discount) + BillFigures::shown(bill.addOn)
                 + bill.roundOff(),
             bill.charged());
}

QTEST_GUILESS_MAIN(TestBillRules)
#include "tst_billrules.moc"
