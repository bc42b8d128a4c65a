#include "ScreenDriver.h"

#include "Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace ScreenDriver {
namespace {

template<typename T>
T *child(QWidget *screen, const QString &name)
{
    T *widget = screen->findChild<T *>(name);
    if (!widget)
        qFatal("ScreenDriver: no control named %s", qPrintable(name));
    return widget;
}

void click(QWidget *screen, const QString &name)
{
    auto *button = child<QAbstractButton>(screen, name);
    if (button->isHidden() || !button->isEnabled())
        qFatal("ScreenDriver: %s is hidden or disabled", qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

void key(QWidget *screen, const QString &sequence)
{
    const QKeyCombination combination = QKeySequence(sequence)[0];
    QWidget *target = QApplication::focusWidget();
    if (!target || (target != screen && !screen->isAncestorOf(target)))
        target = screen;
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
}

void type(QWidget *screen, int index, QString text)
{
    auto *box = child<QLineEdit>(screen, QStringLiteral("txtFields(%1)").arg(index));
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text.replace(u'_', u' '));
}

void doubleClickRow(QWidget *screen, int row)
{
    auto *grid = child<QTableView>(screen, QStringLiteral("DataGrid1"));
    QCoreApplication::processEvents(); // the grid laid out since it was shown
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    // A widget's double-click in QtTest is the second click alone: the first comes before it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

void run(QWidget *screen, const QString &steps)
{
    for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
        const QString verb = step.section(u':', 0, 0);
        const QString first = step.section(u':', 1, 1);
        const QString rest = step.section(u':', 2);
        if (verb == QLatin1String("click"))
            click(screen, first);
        else if (verb == QLatin1String("key"))
            key(screen, step.section(u':', 1));
        else if (verb == QLatin1String("type"))
            type(screen, first.toInt(), rest);
        else if (verb == QLatin1String("pick")) {
            auto *list = child<QComboBox>(screen, first);
            list->setCurrentIndex(list->findText(QString(rest).replace(u'_', u' ')));
        } else if (verb == QLatin1String("dbl"))
            doubleClickRow(screen, first.toInt());
        else if (verb == QLatin1String("yes") || verb == QLatin1String("no"))
            Dialogs::queueAnswer(verb == QLatin1String("yes"));
        else if (verb == QLatin1String("answer"))
            Dialogs::queueAnswer(step.section(u':', 1).replace(u'_', u' '));
        else
            qFatal("ScreenDriver: unknown step %s", qPrintable(step));
    }
}

QStringList takeMessages()
{
    QStringList texts;
    for (const Dialogs::Call &call : Dialogs::takeCalls()) {
        if (call.kind == Dialogs::Kind::Message)
            texts << call.text;
    }
    return texts;
}

} // namespace ScreenDriver
