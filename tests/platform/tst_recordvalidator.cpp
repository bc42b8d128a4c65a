/*
 * Checks RecordValidator against a two-row table. It covers reading typed texts into column values
 * and refusing bad or missing input with a message and the column to correct. It also covers
 * unique codes or another unique column, and proposing the next code. ThingTable owns the data
 * file, the table and an open RecordCursor. typed builds one TypedField per column and reads each
 * typed text through RecordValidator::read; untyped fields get no input, so the stored values
 * stand. A test puts the cursor on a new or stored record, passes the cursor and fields to check,
 * and compares the changes and the refusal.
 */
#include "DataFile.h"
#include "RecordCursor.h"
#include "RecordValidator.h"
#include "Sql.h"
#include "TestFolder.h"

#include <QTest>

namespace {

// Captions that appear in the messages; e.g. column born is named in "Please enter the Born.".
const QHash<QString, QString> captions = {{"code", "Code"},
                                          {"name", "Name"},
                                          {"rate", "Rate"},
                                          {"born", "Born"}};

// A table of things: code 1 "Tea" without a birth date, code 2 "Coffee" born 1 January 2020.
class ThingTable
{
public:
    // Code 1 has a NULL birth date, so the required-column rule can fail on a stored record
    // without any typing. rate defaults to 0, which the emptied-number case expects back.
    ThingTable()
    {
        db = DataFile::openOrCreate(folder.filePath("things.db"));
        Sql::exec(db,
                  "CREATE TABLE thing (code INTEGER, name VARCHAR(20), rate REAL DEFAULT 0, "
                  "born DATE)");
        Sql::exec(db,
                  "INSERT INTO thing VALUES (1, 'Tea', 10, NULL), (2, 'Coffee', 20, '2020-01-01')");
        RecordCursor::Query query;
        query.table = "thing";
        query.orderBy = "code";
        cursor.open(db, query);
    }
    // The cursor is closed before the database it reads.
    ~ThingTable()
    {
        cursor.close();
        DataFile::close(db);
    }

    // "column=text" for each field typed; the other fields are left as shown.
    QList<TypedField> typed(const QStringList &texts) const
    {
        QList<TypedField> fields;
        // Always gives four fields in this fixed order, whatever was typed.
        for (const QString column : {"code", "name", "rate", "born"}) {
            TypedField field{column, captions.value(column), std::nullopt};
            for (const QString &text : texts) {
                // The column is the text before the first '=' and the input is everything after
                // it. "born=" gives an empty input, and "a=b=c" keeps "b=c". A later text for the
                // same column replaces an earlier one.
                if (text.section(u'=', 0, 0) == column)
                    field.input = RecordValidator::read(cursor,
                                                        column,
                                                        text.section(u'=', 1),
                                                        field.caption);
            }
            fields << field;
        }
        return fields;
    }

    TestFolder folder;
    QSqlDatabase db;
    RecordCursor cursor;
};

// Joins the changes as column=value pairs with '|', in the order check.changes holds them; e.g.
// "rate=15".
QString changesText(const RecordCheck &check)
{
    QStringList pairs;
    for (const auto &[column, value] : check.changes)
        pairs << column + u'=' + value.toString();
    return pairs.join(u'|');
}

// born is required, so every accepted record needs a birth date.
RecordValidator::Rules thingRules()
{
    RecordValidator::Rules rules;
    rules.codeColumn = "code";
    rules.nameColumn = "name";
    rules.required = {"born"};
    return rules;
}

} // namespace

class TestRecordValidator : public QObject
{
    Q_OBJECT
private slots:
    void check_data();
    void check();
    void uniqueColumnOtherThanTheCode();
    void proposeCode_data();
    void proposeCode();
};

void TestRecordValidator::check_data()
{
    QTest::addColumn<int>("editedCode"); // 0: a new record
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("changes");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("column"); // the box to mend

    const QStringList newThing{"code=3", "name=Tea Masala", "rate=12.5", "born=1/2/2026"};
    // Replaces the text of the same column in newThing, so each row differs from a valid record in
    // one field only.
    const auto with = [&newThing](const QString &changed) {
        QStringList texts = newThing;
        for (QString &text : texts) {
            if (text.section(u'=', 0, 0) == changed.section(u'=', 0, 0))
                text = changed;
        }
        return texts;
    };
    // clang-format off
    QTest::addRow("every text read into its column's type")
        << 0 << newThing << "code=3|name=Tea Masala|rate=12.5|born=2026-02-01" << "" << "";
    // Edits record 2; an emptied rate becomes the column's default, 0.
    QTest::addRow("an emptied number takes the column's default")
        << 2 << QStringList{"rate="} << "rate=0" << "" << "";
    // Both faults are present, and the unreadable rate is the one reported ahead of the empty
    // name.
    QTest::addRow("a text that does not read is named before what is missing")
        << 0 << QStringList{"name=", "rate=abc"} << ""
        << "Rate must be a number; \"abc\" is not one." << "rate";
    QTest::addRow("a fraction in a whole-number column")
        << 0 << with("code=1.5") << "" << "Code must be a whole number; \"1.5\" is not one."
        << "code";
    QTest::addRow("a date that does not exist")
        << 0 << with("born=31/02/2026") << ""
        << "Born must be a date typed as dd/mm/yyyy; \"31/02/2026\" is not a date." << "born";
    // A name of only spaces counts as empty.
    QTest::addRow("no name")
        << 0 << with("name=  ") << "" << "Please enter the Name." << "name";
    QTest::addRow("a required column left empty")
        << 0 << with("born=") << "" << "Please enter the Born." << "born";
    // Only rate is typed; record 1's stored NULL birth date is what gets refused.
    QTest::addRow("a required column empty in the stored record")
        << 1 << QStringList{"rate=15"} << "" << "Please enter the Born." << "born";
    QTest::addRow("the stored values stand for the fields not typed")
        << 2 << QStringList{"rate=15"} << "rate=15" << "" << "";
    // Codes must lie in 0 to 32767, so 40000 and -1 get the same message.
    QTest::addRow("a code over 32767")
        << 0 << with("code=40000") << "" << "Code must be a whole number from 0 to 32767."
        << "code";
    QTest::addRow("a negative code")
        << 0 << with("code=-1") << "" << "Code must be a whole number from 0 to 32767." << "code";
    QTest::addRow("the code of another record")
        << 0 << with("code=2") << "" << "Code 2 is already in use; please choose another."
        << "code";
    // Code 2 belongs to record 2 itself, so keeping it while editing is accepted.
    QTest::addRow("an edited record keeps its own code")
        << 2 << QStringList{"code=2"} << "code=2" << "" << "";
    // clang-format on
}

void TestRecordValidator::check()
{
    QFETCH(int, editedCode);
    QFETCH(QStringList, typed);
    ThingTable things;
    // 0 adds a new record; otherwise row editedCode - 1 is used, because the cursor is ordered by
    // code 1, 2.
    if (editedCode == 0)
        things.cursor.addNew();
    else
        things.cursor.moveTo(editedCode - 1);
    const RecordValidator validator(thingRules());

    const RecordCheck check = validator.check(things.cursor, things.typed(typed));

    QTEST(changesText(check), "changes");
    QTEST(check.refusal ? check.refusal->message : QString(), "refusal");
    // Compared in lower case, so the case the validator gives the column name does not matter.
    QTEST(check.refusal ? check.refusal->column.toLower() : QString(), "column");
}

void TestRecordValidator::uniqueColumnOtherThanTheCode()
{
    ThingTable things;
    RecordValidator::Rules rules = thingRules();
    rules.uniqueColumn = "name";
    const RecordValidator validator(rules);
    things.cursor.addNew();

    // Code 2 is Coffee's, but with name as the unique column only the name is looked up, so
    // "Coffee" is what is refused.
    RecordCheck check = validator.check(things.cursor,
                                        things.typed({"code=2", "name=Coffee", "born=1/1/2026"}));
    QVERIFY(check.refusal);
    QCOMPARE(check.refusal->message,
             QStringLiteral("Name Coffee is already in use; please choose another."));
    QCOMPARE(check.refusal->column, QStringLiteral("name"));

    // Only the unique column is looked up: the code is the table's own business then.
    check = validator.check(things.cursor, things.typed({"code=2", "name=Cocoa", "born=1/1/2026"}));
    QVERIFY(check.isAccepted());
}

void TestRecordValidator::proposeCode_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<qint64>("proposed"); // 0: none
    QTest::addColumn<QString>("refusal");
    QTest::addRow("empty table") << QList<int>{} << qint64(1) << "";
    // One above the highest code, not the first gap: codes 7 and 2 give 8.
    QTest::addRow("one more than the highest code") << QList<int>{7, 2} << qint64(8) << "";
    // 32767 is the top of the range, so no code is proposed and the refusal explains why.
    QTest::addRow("no code left")
        << QList<int>{32767} << qint64(0)
        << "Code cannot go past 32767: the highest Code in use is 32767, so no new code can be "
           "proposed.";
}

void TestRecordValidator::proposeCode()
{
    QFETCH(QList<int>, codes);
    ThingTable things;
    Sql::exec(things.db, "DELETE FROM thing");
    for (int code : codes)
        Sql::exec(things.db, "INSERT INTO thing (code, name) VALUES (?, 'x')", {code});
    // The rows were replaced after the cursor opened, so it must read them again.
    things.cursor.requery();

    const CodeProposal proposal = RecordValidator(thingRules()).proposeCode(things.cursor, "Code");

    // value_or(0) turns a missing proposal into the 0 the data uses for none.
    QTEST(proposal.code.value_or(0), "proposed");
    QTEST(proposal.refusal, "refusal");
}

QTEST_GUILESS_MAIN(TestRecordValidator)
#include "tst_recordvalidator.moc"
