#include "RecordCommandBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QStyle::StandardPixmap pixmapOf(RecordCommand::Picture picture)
{
    switch (picture) {
    case RecordCommand::Picture::First:
        return QStyle::SP_MediaSkipBackward;
    case RecordCommand::Picture::Previous:
        return QStyle::SP_MediaSeekBackward;
    case RecordCommand::Picture::Next:
        return QStyle::SP_MediaSeekForward;
    case RecordCommand::Picture::Last:
        return QStyle::SP_MediaSkipForward;
    case RecordCommand::Picture::Close:
    case RecordCommand::Picture::None:
        break;
    }
    return QStyle::SP_DialogCloseButton;
}

} // namespace

RecordCommandBar::RecordCommandBar(QWidget *screen, QVBoxLayout *root, QHBoxLayout *topRow)
    : QObject(screen)
    , m_screen(screen)
    , m_topRow(topRow)
{
    m_commandRow = new QHBoxLayout;
    m_commandRow->addStretch(1);
    root->addLayout(m_commandRow);

    m_navigationRow = new QHBoxLayout;
    m_status = new QLabel(screen);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_navigationRow->addWidget(m_status, 1);
    root->addLayout(m_navigationRow);
}

QPushButton *RecordCommandBar::makeButton(const RecordCommand &command)
{
    auto *button = new QPushButton(command.caption, m_screen);
    button->setObjectName(command.name);
    button->setAutoDefault(false);
    button->setToolTip(command.toolTip);
    if (command.picture != RecordCommand::Picture::None)
        button->setIcon(m_screen->style()->standardIcon(pixmapOf(command.picture)));
    // The action goes with the button, so that a command made anew replaces it.
    connect(button, &QPushButton::clicked, this, [action = command.action] {
        if (action)
            action();
    });
    return button;
}

void RecordCommandBar::place(QPushButton *button, RecordCommand::Place place)
{
    switch (place) {
    case RecordCommand::Place::CommandBar:
        m_commandRow->insertWidget(m_commandRow->count() - 1, button);
        break;
    case RecordCommand::Place::NavigationLeft:
        m_navigationRow->insertWidget(m_navigationRow->indexOf(m_status), button);
        break;
    case RecordCommand::Place::NavigationRight:
        m_navigationRow->addWidget(button);
        break;
    case RecordCommand::Place::TopRight:
        m_topRow->addWidget(button);
        break;
    case RecordCommand::Place::Screen:
        break;
    }
}

void RecordCommandBar::add(const RecordCommand &command)
{
    delete m_buttons.take(command.name);
    m_table.add(command);
    QPushButton *button = makeButton(command);
    m_buttons.insert(command.name, button);
    place(button, command.place);
}

void RecordCommandBar::remove(const QString &name)
{
    delete m_buttons.take(name);
    m_table.remove(name);
}

void RecordCommandBar::removeKey(const QString &name, int key)
{
    m_table.removeKey(name, key);
}

QList<QPushButton *> RecordCommandBar::buttons() const
{
    QList<QPushButton *> list;
    for (const RecordCommand &command : m_table.commands())
        list << button(command.name);
    return list;
}

void RecordCommandBar::applyMode(bool browse)
{
    for (const RecordCommand &command : m_table.commands()) {
        if (command.switches == RecordCommand::Switch::Visibility)
            button(command.name)->setVisible(command.isOfferedIn(browse));
        else
            button(command.name)->setEnabled(command.isOfferedIn(browse));
    }
}

void RecordCommandBar::setRecordCommandsEnabled(bool enabled)
{
    for (const RecordCommand &command : m_table.commands()) {
        if (command.needsRecords)
            button(command.name)->setEnabled(enabled);
    }
}

void RecordCommandBar::press(const QString &name) const
{
    QPushButton *command = button(name);
    if (command && command->isEnabled() && !command->isHidden())
        command->click();
}
