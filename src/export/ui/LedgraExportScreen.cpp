#include "LedgraExportScreen.h"

#include "BusyCursor.h"
#include "Command.h"
#include "CommandButton.h"
#include "Dialogs.h"
#include "EnterAsTab.h"
#include "LedgraExport.h"
#include "PeriodBoxes.h"
#include "ScreenKeys.h"
#include "ScreenPlacement.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

LedgraExportScreen::LedgraExportScreen(const QSqlDatabase &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_period(new PeriodBoxes(this))
    , m_target(new QLabel(this))
{
    setObjectName(QStringLiteral("frmExportLedgra"));
    setWindowTitle(QStringLiteral("Export to Ledgra"));
    m_target->setObjectName(QStringLiteral("lblLedgraFile"));
    m_target->setTextFormat(Qt::PlainText);
    m_target->setWordWrap(true);
    QPushButton *run = commandButton(QStringLiteral("&Export"),
                                     QStringLiteral("cmdUpdateFinal"),
                                     QStringLiteral("Update"));
    QPushButton *exit = commandButton(QStringLiteral("E&xit"),
                                      QStringLiteral("cmdExit"),
                                      QStringLiteral("Close"));
    connect(run, &QPushButton::clicked, this, &LedgraExportScreen::exportSales);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    auto *commands = new QHBoxLayout;
    commands->addWidget(run);
    commands->addStretch();
    commands->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_period);
    layout->addWidget(m_target);
    layout->addLayout(commands);
    new EnterAsTab(this);
    new ScreenKeys(this, [this](QKeyEvent *event, QWidget *) { return screenKey(event); });
    showTarget();
    m_period->fromBox()->setFocus();
}

void LedgraExportScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeAtTopCentre(this);
}

bool LedgraExportScreen::screenKey(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    close();
    return true;
}

void LedgraExportScreen::showTarget()
{
    const QString file = LedgraSettings::read().dataFile;
    m_target->setText(file.isEmpty() ? QStringLiteral("No Ledgra data file is set in orvan.ini.")
                                     : QStringLiteral("Ledgra data file: ") + file);
}

void LedgraExportScreen::exportSales()
{
    showTarget(); // the settings are read again for every export
    const std::optional<ExportPeriod> period = m_period->period();
    if (!period)
        return;
    std::optional<LedgraExport::Outcome> outcome;
    Command::run([&] {
        BusyCursor busy;
        outcome = LedgraExport(m_db).run(*period);
    });
    if (outcome)
        Dialogs::message(outcome->message);
}
