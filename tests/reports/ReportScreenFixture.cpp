#include "ReportScreenFixture.h"

#include "Dialogs.h"
#include "DrillDownRequest.h"
#include "MainWindow.h"
#include "ReportPreviewWindow.h"
#include "ReportRequestScreen.h"
#include "ReportScreens.h"
#include "ScreenRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

BillCorrectionStandIn::BillCorrectionStandIn()
{
    setObjectName(QStringLiteral("frmBill"));
    setWindowTitle(QStringLiteral("Bill Correction"));
    openedOn << DrillDownRequest::instance().takeCode();
}

ReportScreenFixture::ReportScreenFixture()
{
    ReportScreens::registerAll();
    ScreenRegistry::instance().add(QStringLiteral("frmBill"),
                                   {[] { return new BillCorrectionStandIn; }, true, true});
    BillCorrectionStandIn::openedOn.clear();
    BillCorrectionStandIn::movedTo.clear();
    DrillDownRequest::instance() = DrillDownRequest();
    window = std::make_unique<MainWindow>();
    window->resize(1024, 768);
    window->show();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the main window did not become active");
    Dialogs::takeCalls();
}

ReportScreenFixture::~ReportScreenFixture()
{
    window.reset();
    settle();
    ReportRequestScreen::setPrintToFile(QString());
}

ReportRequestScreen *ReportScreenFixture::open(const QString &formName) const
{
    auto *screen = qobject_cast<ReportRequestScreen *>(ScreenRegistry::instance().open(formName));
    if (!screen)
        qFatal("%s did not open", qPrintable(formName));
    return screen;
}

QList<ReportPreviewWindow *> ReportScreenFixture::previews() const
{
    QList<ReportPreviewWindow *> list;
    for (QMdiSubWindow *frame : window->workArea()->subWindowList()) {
        if (auto *preview = qobject_cast<ReportPreviewWindow *>(frame->widget()))
            list << preview;
    }
    return list;
}

ReportPreviewWindow *ReportScreenFixture::lastPreview() const
{
    const QList<ReportPreviewWindow *> list = previews();
    return list.isEmpty() ? nullptr : list.last();
}

QLineEdit *ReportScreenFixture::box(QWidget *screen, const QString &name)
{
    auto *found = screen->findChild<QLineEdit *>(name);
    if (!found)
        qFatal("no box named %s", qPrintable(name));
    return found;
}

void ReportScreenFixture::typeInto(QWidget *screen, const QString &name, const QString &text)
{
    QLineEdit *target = box(screen, name);
    target->setFocus(Qt::TabFocusReason);
    target->selectAll();
    QTest::keyClick(target, Qt::Key_Delete);
    QTest::keyClicks(target, text);
}

void ReportScreenFixture::click(QWidget *screen, const QString &name)
{
    auto *button = screen->findChild<QAbstractButton *>(name);
    if (!button || button->isHidden() || !button->isEnabled())
        qFatal("%s cannot be clicked", qPrintable(name));
    // Near the left edge, where a check box or option button has its mark.
    QTest::mouseClick(button,
                      Qt::LeftButton,
                      {},
                      QPoint(qMin(8, button->width() / 2), button->height() / 2));
}

void ReportScreenFixture::settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
