#include "ReceiptScreenFixture.h"

#include "AppState.h"
#include "Clock.h"
#include "ReceiptEntryScreen.h"
#include "ScreenDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

ReceiptScreenFixture::ReceiptScreenFixture()
{
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(19, 45, 10)));
    AppState::instance().DataConnection = db;
    AppState::instance().UserId = QStringLiteral("ORVAN");
    AppState::instance().UserRights = QStringLiteral(" SU");
    AppState::instance().CompanyName = QStringLiteral("Hotel Blue Lotus");
    // The layouts live beside the program; the test's program folder gets its own copies.
    const QDir programFiles(qEnvironmentVariable("ORVAN_BIN_DIR"));
    for (const QString &layout : {QStringLiteral("Bill.rpt"), QStringLiteral("RcptMulti.rpt")})
        QFile::copy(programFiles.filePath(layout), filePath(layout));
    reopenScreen();
}

ReceiptScreenFixture::~ReceiptScreenFixture()
{
    delete screen;
    AppState::instance() = AppState();
    Clock::clearFixed();
}

void ReceiptScreenFixture::reopenScreen()
{
    delete screen;
    screen = new ReceiptEntryScreen(db);
    screen->resize(screen->sizeHint());
    screen->show();
    screen->activateWindow();
    if (!QTest::qWaitForWindowActive(screen))
        qWarning("the screen did not become the active window");
}

QLineEdit *ReceiptScreenFixture::box(const QString &objectName) const
{
    auto *found = screen->findChild<QLineEdit *>(objectName);
    if (!found)
        qFatal("no box named %s", qPrintable(objectName));
    return found;
}

QComboBox *ReceiptScreenFixture::list(const QString &objectName) const
{
    auto *found = screen->findChild<QComboBox *>(objectName);
    if (!found)
        qFatal("no list named %s", qPrintable(objectName));
    return found;
}

QString ReceiptScreenFixture::text(const QString &objectName) const
{
    if (auto *found = screen->findChild<QComboBox *>(objectName))
        return found->currentText();
    return box(objectName)->text();
}

void ReceiptScreenFixture::typeInto(const QString &objectName, const QString &text) const
{
    QWidget *target = screen->findChild<QComboBox *>(objectName);
    if (!target)
        target = box(objectName);
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    QTest::keyClicks(target, text);
}

void ReceiptScreenFixture::key(int key, Qt::KeyboardModifiers modifiers) const
{
    QTest::keyClick(focused(), Qt::Key(key), modifiers);
}

QWidget *ReceiptScreenFixture::focused() const
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : screen;
}

void ReceiptScreenFixture::chooseParties() const
{
    ScreenDriver::run(screen, "pick:cmbCust:Bank pick:cmbDebtor:Sharma_Traders");
}

void ReceiptScreenFixture::addBill(qint64 billNo, const QString &amount) const
{
    typeInto("cmbBillNo", QString::number(billNo));
    if (!amount.isEmpty())
        typeInto("txtDueAmount", amount);
    ScreenDriver::run(screen, "click:cmdShow");
}
