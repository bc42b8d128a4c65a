/*
 * Matches pressed keys to command bindings and keeps the screen's commands as a table keyed by
 * name. Because add replaces by name, each name appears only once. forKey walks the commands in
 * button order and returns the first one that the mode offers and whose key matches.
 */
#include "RecordCommands.h"

bool CommandKey::matches(int pressed, Qt::KeyboardModifiers modifiers) const
{
    if (pressed != key)
        return false;
    // Only the four shift keys are kept, so other modifier bits, such as the keypad flag, do not
    // affect matching.
    const Qt::KeyboardModifiers shiftKeys = modifiers
                                            & (Qt::ShiftModifier | Qt::ControlModifier
                                               | Qt::AltModifier | Qt::MetaModifier);
    // Ctrl+Shift is not Ctrl alone, so a CtrlAlone binding for Down does not fire on
    // Ctrl+Shift+Down.
    const bool ctrlAlone = shiftKeys == Qt::ControlModifier;
    switch (shifts) {
    case Shifts::Any:
        return true;
    case Shifts::CtrlAlone:
        return ctrlAlone;
    case Shifts::NotCtrlAlone:
        return !ctrlAlone;
    }
    return false;
}

void RecordCommands::add(const RecordCommand &command)
{
    for (RecordCommand &present : m_commands) {
        if (present.name == command.name) {
            present = command;
            return;
        }
    }
    m_commands.append(command);
}

void RecordCommands::remove(const QString &name)
{
    m_commands.removeIf([&name](const RecordCommand &command) { return command.name == name; });
}

void RecordCommands::removeKey(const QString &name, int key)
{
    for (RecordCommand &command : m_commands) {
        if (command.name == name)
            command.keys.removeIf([key](const CommandKey &bound) { return bound.key == key; });
    }
}

const RecordCommand *RecordCommands::find(const QString &name) const
{
    for (const RecordCommand &command : m_commands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

// The first command in button order wins when two of them bind the same key.
const RecordCommand *RecordCommands::forKey(int key,
                                            Qt::KeyboardModifiers modifiers,
                                            bool browse,
                                            bool moves) const
{
    for (const RecordCommand &command : m_commands) {
        if (!command.isOfferedIn(browse))
            continue;
        for (const CommandKey &bound : command.keys) {
            // With moves false, a binding marked as moving is skipped, so the key goes on to its
            // list or panel.
            if ((moves || !bound.moves) && bound.matches(key, modifiers))
                return &command;
        }
    }
    return nullptr;
}
