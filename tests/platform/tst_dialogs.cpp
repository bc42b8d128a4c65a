#include "Dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QTest>
#include <QTimer>

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init() { Dialogs::setScripted(true); }
    void cleanup() { Dialogs::setScripted(false); }
    void answersComeFromTheQueueInOrder();
    void missingAnswerMeansNoOrCancel();
    void inputBoxShowsWhole();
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

// The input box ("Persons ? ") is of one size, laid out with the skin's style sheet (taller
// buttons), wide enough for its title, and holds all of its controls: the window manager draws
// no resize handle under it that looks like a part cut off.
void TestDialogs::inputBoxShowsWhole()
{
    Dialogs::setScripted(false);
    qApp->setStyleSheet(QStringLiteral("QPushButton { padding: 14px; }"));
    QRect shown;
    QSize minimum, maximum;
    bool inside = true;
    QTimer::singleShot(0, qApp, [&] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = box->rect();
        minimum = box->minimumSize();
        maximum = box->maximumSize();
        for (const QWidget *child : box->findChildren<QWidget *>()) {
            if (child->isVisible() && child->parentWidget() == box)
                inside = inside && shown.contains(child->geometry());
        }
        box->reject();
    });
    Dialogs::input(QStringLiteral("Persons ? "));
    qApp->setStyleSheet(QString());
    QVERIFY(shown.width() >= 300);
    QCOMPARE(minimum, maximum);
    QVERIFY(inside);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvan"));
    TestDialogs test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_dialogs.moc"
