#include "BackupScreen.h"

#include "BackupCommand.h"
#include "DbError.h"
#include "EnterAsTab.h"
#include "ScreenPlacement.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template<typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString describe(const DataFileBackup::Copy &copy)
{
    return QStringLiteral("%1   %2   %3")
        .arg(copy.madeAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
             QFileInfo(copy.path).fileName(),
             QLocale::c().formattedDataSize(QFileInfo(copy.path).size()));
}

} // namespace

BackupScreen::BackupScreen(const QString &dataFile, QWidget *parent)
    : QWidget(parent)
    , m_backup(dataFile)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Backup Data File"));
    buildControls();
    new EnterAsTab(this);
    fillList();
}

void BackupScreen::buildControls()
{
    m_where = named(new QLabel, "lblWhere");
    m_where->setWordWrap(true);
    m_where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_where->setText(
        QStringLiteral("%1: %2\nBackups kept in: %3 (the newest %4)")
            .arg(m_backup.isServer() ? QStringLiteral("Database") : QStringLiteral("Data file"),
                 shown(m_backup.dataFile()),
                 shown(m_backup.folder()))
            .arg(m_backup.kept()));
    m_copies = named(new QListWidget, "lstBackups");
    m_copies->setMinimumSize(520, 160);
    m_status = named(new QLabel, "lblStatus");
    m_status->setWordWrap(true);
    m_backUp = named(new QPushButton(QStringLiteral("&Back Up Now")), "cmdBackup");
    auto *close = named(new QPushButton(QStringLiteral("C&lose")), "cmdClose");
    connect(m_backUp, &QPushButton::clicked, this, &BackupScreen::backUpNow);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_backUp);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_where);
    layout->addWidget(m_copies, 1);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    setFocusProxy(m_backUp);
}

void BackupScreen::fillList()
{
    m_copies->clear();
    for (const DataFileBackup::Copy &copy : m_backup.copies())
        m_copies->addItem(describe(copy));
    if (m_copies->count() == 0)
        m_status->setText(QStringLiteral("No backup has been made yet."));
}

void BackupScreen::backUpNow()
{
    try {
        const DataFileBackup::Copy copy = BackupCommand::make(m_backup);
        fillList();
        m_copies->setCurrentRow(0);
        m_status->setText(QStringLiteral("Backup made: %1").arg(shown(copy.path)));
    } catch (const DbError &error) {
        m_status->setText(QStringLiteral("No backup was made."));
        BackupCommand::showFailure(m_backup, error);
    }
}

void BackupScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BackupScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeAtTopCentre(this);
    m_backUp->setFocus();
}
