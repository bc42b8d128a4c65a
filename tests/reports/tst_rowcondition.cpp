#include "RowCondition.h"

#include <QTest>

namespace {

const QStringList Fields = {"billno", "bdate", "btime", "cuname", "totamt"};

const QList<QVariantList> &rows()
{
    static const QList<QVariantList> list = {
        {101, "2024-03-05", "19:00:00", "", 165.0},
        {102, "2024-03-05", "20:30:00", "", 139.50000000000003},
        {103, "2024-03-06", "13:15:00", "Sharma Traders", 220.0},
        {104, "2024-03-07", "21:00:00", "Verma & Sons", 120.0},
        {105, "2024-03-07", QVariant(), QVariant(), QVariant()},
    };
    return list;
}

} // namespace

// The preview's own condition language: what each form keeps, and what it says when a
// condition does not parse.
class TestRowCondition : public QObject
{
    Q_OBJECT
private slots:
    void keeps_data();
    void keeps();
    void refuses_data();
    void refuses();
    void selectedColumnGoesFirst_data();
    void selectedColumnGoesFirst();
};

void TestRowCondition::keeps_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QList<int>>("bills");
    using Bills = QList<int>;
    QTest::addRow("greater") << "totamt > 150" << Bills{101, 103};
    QTest::addRow("at least, to the four places of an amount")
        << "totamt >= 139.5" << Bills{101, 102, 103};
    QTest::addRow("equal amount") << "totamt = 139.50" << Bills{102};
    QTest::addRow("not equal") << "totamt <> 165" << Bills{102, 103, 104};
    QTest::addRow("not equal, C style") << "totamt != 165" << Bills{102, 103, 104};
    QTest::addRow("negative number") << "totamt > -1" << Bills{101, 102, 103, 104};
    QTest::addRow("like, any characters, any case") << "cuname like 'sh*'" << Bills{103};
    QTest::addRow("like, at the end") << "cuname like '*Sons'" << Bills{104};
    QTest::addRow("like, one character") << "cuname like 'V?rma*'" << Bills{104};
    QTest::addRow("not like") << "cuname not like 'S*'" << Bills{101, 102, 104};
    QTest::addRow("text in any case") << "cuname = 'verma & sons'" << Bills{104};
    QTest::addRow("text in double quotes") << "cuname = \"Sharma Traders\"" << Bills{103};
    QTest::addRow("quote inside a text") << "cuname <> 'O''Brien'" << Bills{101, 102, 103, 104};
    QTest::addRow("empty text") << "cuname = ''" << Bills{101, 102};
    QTest::addRow("is null: empty or nothing") << "cuname is null" << Bills{101, 102, 105};
    QTest::addRow("is not null") << "totamt is not null" << Bills{101, 102, 103, 104};
    QTest::addRow("date as typed") << "bdate = 05/03/2024" << Bills{101, 102};
    QTest::addRow("date between # signs") << "bdate >= #6/3/2024#" << Bills{103, 104, 105};
    QTest::addRow("date in ISO form") << "bdate < 2024-03-06" << Bills{101, 102};
    QTest::addRow("time") << "btime > 20:00" << Bills{102, 104};
    QTest::addRow("and") << "totamt > 130 and totamt < 200" << Bills{101, 102};
    QTest::addRow("or") << "billno = 101 or billno = 104" << Bills{101, 104};
    QTest::addRow("and before or") << "billno = 101 or billno = 104 and totamt > 500" << Bills{101};
    QTest::addRow("brackets and not")
        << "not (billno = 101 or billno = 104) and billno < 105" << Bills{102, 103};
    QTest::addRow("names in any case") << "BILLNO = 103 AND CuName LIKE 'S*'" << Bills{103};
    QTest::addRow("name in brackets") << "[cuname] = 'Sharma Traders'" << Bills{103};
    QTest::addRow("no blanks") << "totamt>200" << Bills{103};
}

void TestRowCondition::keeps()
{
    QFETCH(QString, condition);
    QFETCH(QList<int>, bills);
    const std::shared_ptr<const RowCondition> parsed = RowCondition::parse(condition, Fields);
    QList<int> kept;
    for (const QVariantList &row : rows()) {
        if (parsed->matches(row))
            kept << row.first().toInt();
    }
    QCOMPARE(kept, bills);
}

void TestRowCondition::refuses_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("says");
    QTest::addRow("empty") << "   "
                           << "The condition is empty.";
    QTest::addRow("operator twice") << "totamt >> 5"
                                    << "A value is needed after \">\"";
    QTest::addRow("no value") << "totamt > "
                              << "A value is needed after \">\"";
    QTest::addRow("unknown column") << "amount > 5"
                                    << "There is no column \"amount\"";
    QTest::addRow("pattern without quotes") << "cuname like Sh*"
                                            << "like needs a pattern in quotes";
    QTest::addRow("open quote") << "cuname = 'abc"
                                << "has no closing '";
    QTest::addRow("not a date") << "bdate = 31/02/2024"
                                << "\"31/02/2024\" is not a date";
    QTest::addRow("not a time") << "btime = 25:00"
                                << "\"25:00\" is not a time";
    QTest::addRow("dangling and") << "totamt > 5 and"
                                  << "A column name is needed";
    QTest::addRow("bracket left open") << "(totamt > 5"
                                       << "A bracket is opened and not closed.";
    QTest::addRow("word after the end") << "totamt > 5 xyz"
                                        << "\"xyz\" is not understood here";
    QTest::addRow("SQL is no condition") << "totamt > 5; drop table bill"
                                         << "\";\" is not understood here";
    QTest::addRow("no comparison") << "cuname 'x'"
                                   << "A comparison is needed";
}

void TestRowCondition::refuses()
{
    QFETCH(QString, condition);
    QFETCH(QString, says);
    try {
        RowCondition::parse(condition, Fields);
        QFAIL("the condition was accepted");
    } catch (const ConditionError &error) {
        QVERIFY2(error.message().startsWith("The condition \""), qPrintable(error.message()));
        QVERIFY2(error.message().contains(says), qPrintable(error.message()));
    }
}

// F5 over a preview: the selected column's name stands in front only where the typed text
// starts without one.
void TestRowCondition::selectedColumnGoesFirst_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("condition");
    QTest::addRow("comparison") << "> 150"
                                << "totamt > 150";
    QTest::addRow("comparison without a blank") << ">=139.5"
                                                << "totamt >=139.5";
    QTest::addRow("comparison, then a condition of its own") << "> 150 and cuname like 'S*'"
                                                             << "totamt > 150 and cuname like 'S*'";
    QTest::addRow("like") << "like 'sh*'"
                          << "totamt like 'sh*'";
    QTest::addRow("not like") << "NOT LIKE 'sh*'"
                              << "totamt NOT LIKE 'sh*'";
    QTest::addRow("is null") << "is not null"
                             << "totamt is not null";
    QTest::addRow("a condition naming its column") << "cuname like 'sh*' and totamt > 20"
                                                   << "cuname like 'sh*' and totamt > 20";
    QTest::addRow("not before a condition") << "not cuname like 'S*'"
                                            << "not cuname like 'S*'";
    QTest::addRow("brackets") << "(billno = 101)"
                              << "(billno = 101)";
    QTest::addRow("a value alone is no comparison") << "150"
                                                    << "150";
    QTest::addRow("text the lexer refuses, as typed") << "> 'open"
                                                      << "> 'open";
}

void TestRowCondition::selectedColumnGoesFirst()
{
    QFETCH(QString, typed);
    QFETCH(QString, condition);
    QCOMPARE(RowCondition::onColumn(typed, "totamt"), condition);
}

QTEST_GUILESS_MAIN(TestRowCondition)
#include "tst_rowcondition.moc"
