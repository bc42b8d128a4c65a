#include "StoredColumn.h"

#include <QTest>

Q_DECLARE_METATYPE(QVariantList)

// The typed columns a report's rows are kept in: every value reads back as the query gave it,
// with its type, whatever the column's values were before it.
class TestStoredColumn : public QObject
{
    Q_OBJECT
private slots:
    void readsBackWhatItWasGiven_data();
    void readsBackWhatItWasGiven();
};

void TestStoredColumn::readsBackWhatItWasGiven_data()
{
    QTest::addColumn<QVariantList>("values");
    const QVariant emptyNumber{QMetaType::fromType<double>()};
    const QVariant emptyText{QMetaType::fromType<QString>()};
    QTest::newRow("whole numbers") << QVariantList{qlonglong(1), qlonglong(-7), qlonglong(0)};
    QTest::newRow("beyond four bytes")
        << QVariantList{qlonglong(5), qlonglong(1) << 40, qlonglong(-3), qlonglong(1) << 62};
    QTest::newRow("amounts, one empty") << QVariantList{3635.105, emptyNumber, 0.1 + 0.2, -286.975};
    QTest::newRow("a double of more places among amounts")
        << QVariantList{1.25, emptyNumber, 0.1 + 0.2, 3.0, -0.0, 1e300};
    QTest::newRow("empty first") << QVariantList{emptyText, emptyText, QStringLiteral("T1")};
    QTest::newRow("texts repeated") << QVariantList{QStringLiteral("2024-03-05"),
                                                    QStringLiteral("2024-03-06"),
                                                    QStringLiteral("2024-03-05"),
                                                    QString()};
    // A whole number where amounts stood (COALESCE(x, 0)) and a text among numbers.
    QTest::newRow("types change") << QVariantList{1.5,
                                                  qlonglong(0),
                                                  QStringLiteral("n/a"),
                                                  emptyNumber,
                                                  qlonglong(1) << 40};
    QTest::newRow("other types") << QVariantList{QByteArray("\x01\x02"), QDate(2024, 3, 5)};
}

void TestStoredColumn::readsBackWhatItWasGiven()
{
    QFETCH(QVariantList, values);
    StoredColumn column;
    for (const QVariant &value : values)
        column.append(value);
    QCOMPARE(column.size(), values.size());
    for (qsizetype row = 0; row < values.size(); ++row) {
        const QVariant read = column.value(row);
        QCOMPARE(read.metaType(), values.at(row).metaType());
        QCOMPARE(read.isNull(), values.at(row).isNull());
        QCOMPARE(read, values.at(row));
    }
    QVERIFY(!column.value(values.size()).isValid());
}

QTEST_GUILESS_MAIN(TestStoredColumn)
#include "tst_storedcolumn.moc"
