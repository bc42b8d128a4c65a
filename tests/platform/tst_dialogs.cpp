#include "Dialogs.h"

#include <QApplication>
#include <QTest>

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init() { Dialogs::setScripted(true); }
    void cleanup() { Dialogs::setScripted(false); }
    void answersComeFromTheQueueInOrder();
    void missingAnswerMeansNoOrCancel();
};

void TestDialogs::answersComeFromTheQueueInOrder()
{
    Dialogs::queueAnswer(true);
    Dialogs::queueAnswer(QStringLiteral("4"));
    Dialogs::queueAnswer(QStringLiteral("/tmp/x.db"));
    Dialogs::message(QStringLiteral("Numbers only"));
    QVERIFY(Dialogs::question(QStringLiteral("Confirm Deletion ?"), QStringLiteral("Delete")));
    QCOMPARE(Dialogs::input(QStringLiteral("Persons ? ")), QStringLiteral("4"));
    QCOMPARE(Dialogs::openFile(QStringLiteral("Select Data File Name"), QStringLiteral("*.db")),
             QStringLiteral("/tmp/x.db"));

    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 4);
    QCOMPARE(calls[0].kind, Dialogs::Kind::Message);
    QCOMPARE(calls[0].title, QStringLiteral("Orvan")); // an untitled box carries the program's name
    QCOMPARE(calls[1].title, QStringLiteral("Delete"));
    QCOMPARE(calls[2].text, QStringLiteral("Persons ? "));
    QCOMPARE(Dialogs::pendingAnswers(), 0);
}

void TestDialogs::missingAnswerMeansNoOrCancel()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no scripted answer"));
    QVERIFY(!Dialogs::question(QStringLiteral("Search Next ?")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no scripted answer"));
    QVERIFY(Dialogs::input(QStringLiteral("Bill No. ?")).isEmpty());
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvan"));
    TestDialogs test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_dialogs.moc"
