#include "AboutBox.h"

#include "Dialogs.h"
#include "ExternalPrograms.h"
#include "ProgramVersion.h"
#include "ScreenPlacement.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutBox::AboutBox(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Orvan"));
    auto *title = new QLabel(QStringLiteral("Orvan"));
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.8);
    font.setBold(true);
    title->setFont(font);
    auto *version = new QLabel(QStringLiteral("Version ") + ProgramVersion());
    version->setObjectName(QStringLiteral("lblVersion"));
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto *info = new QPushButton(QStringLiteral("&System Info..."));
    info->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    connect(info, &QPushButton::clicked, this, &AboutBox::systemInfo);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(info);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addLayout(buttons);
    ok->setFocus();
}

void AboutBox::systemInfo()
{
    if (!ExternalPrograms::startSystemInformation())
        Dialogs::message(QStringLiteral("System Information Is Unavailable At This Time"));
}

void AboutBox::keyPressEvent(QKeyEvent *event)
{
    // OK is both the default and the cancel button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void AboutBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeAtTopCentre(this);
}
