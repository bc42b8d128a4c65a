// The commands of the browse-and-edit screen: the modes, the writes and the moves.
#include "RecordEditor.h"

#include "Command.h"
#include "ConfirmDelete.h"
#include "Dialogs.h"
#include "RecordLookupGrid.h"
#include "SystemBeep.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The browse-and-edit commands show a failure by its description alone.
bool run(const std::function<void()> &command)
{
    return Command::run(command, Command::Form::DescriptionOnly);
}

} // namespace

void RecordEditor::rememberPosition()
{
    if (m_cursor->hasCurrent())
        m_remembered = m_cursor->bookmark();
}

void RecordEditor::addRecord()
{
    run([this] {
        QVariant proposal;
        if (!m_options.codeColumn.isEmpty()) {
            const CodeProposal code = m_validator.proposeCode(*m_cursor,
                                                              m_form->captionOf(
                                                                  m_options.codeColumn));
            if (!code.code) {
                Dialogs::message(code.refusal);
                return;
            }
            proposal = *code.code;
        }
        rememberPosition();
        beforeAddNew();
        m_cursor->addNew();
        m_adding = true;
        updateStatus();
        ToggleEditButtons(false);
        prepareNewRecord(proposal);
    });
}

void RecordEditor::editRecord()
{
    run([this] {
        if (!m_cursor->hasCurrent()) {
            Dialogs::message(QStringLiteral("There is no record to edit."));
            return;
        }
        if (m_options.editRemembersPosition)
            rememberPosition();
        if (m_options.editMarksChanged)
            m_cursor->markChanged(m_options.changeMarkColumn);
        m_editing = true;
        updateStatus();
        ToggleEditButtons(false);
        if (QWidget *focus = editFocusWidget())
            focus->setFocus();
    });
}

// Reads every changed box into the record, or refuses with a message and changes nothing.
bool RecordEditor::collectChanges()
{
    QList<TypedField> typed;
    for (const BoundField &bound : boundFields()) {
        TypedField field{bound.column, bound.caption, std::nullopt};
        if (m_adding || bound.touched) {
            if (bound.list)
                field.input = FieldInput::accepted(
                    bound.list->currentIndex() >= 0 ? bound.list->currentData() : QVariant());
            else
                field.input = fieldInput(bound, bound.box->text());
        }
        typed << field;
        // A text that does not read stops the check here, before the screen asks for more.
        if (field.input && !field.input->isValid())
            break;
    }
    const RecordCheck check = m_validator.check(*m_cursor, typed);
    if (check.refusal) {
        Dialogs::message(check.refusal->message);
        if (QWidget *widget = m_form->widgetOf(check.refusal->column))
            widget->setFocus();
        return false;
    }
    for (const auto &[column, value] : check.changes)
        m_cursor->setValue(column, value);
    return true;
}

void RecordEditor::updateRecord()
{
    Command::run(
        [this] {
            // The screen's own check first, so that a refused save leaves nothing pending.
            if (!beforeWrite() || !collectChanges())
                return;
            m_cursor->write();
            const bool added = m_adding;
            if (added)
                m_cursor->moveLast();
            m_adding = m_editing = false;
            ToggleEditButtons(true);
            showRecord();
            updateStatus();
            afterWrite(added);
            focusCommand(QStringLiteral("cmdAdd"));
        },
        m_options.updateErrorWithNumber ? Command::Form::Numbered : Command::Form::DescriptionOnly);
}

void RecordEditor::returnToBrowse()
{
    m_cursor->discard();
    m_adding = m_editing = false;
    ToggleEditButtons(true);
    showRecord();
    updateStatus();
}

void RecordEditor::cancelEdit()
{
    ToggleEditButtons(true);
    m_adding = m_editing = false;
    m_cursor->discard();
    try {
        if (!m_remembered || !m_cursor->moveToBookmark(*m_remembered))
            m_cursor->moveFirst();
    } catch (const DbError &) {
        // Nothing is pending after the discard, so a move has nothing to write; whatever else
        // fails, the screen is back in browse mode on what the record set shows.
    }
    showRecord();
    updateStatus();
    focusCommand(QStringLiteral("cmdAdd"));
}

void RecordEditor::deleteRecord()
{
    if (!m_cursor->hasCurrent()) {
        Dialogs::message(QStringLiteral("There is no record to delete."));
        return;
    }
    // A record that cannot go is refused before the user is asked whether it should.
    if (!beforeDelete() || !ConfirmDelete())
        return;
    // A failing step is reported and the next one still runs.
    const auto step = [this](const std::function<void()> &action) {
        if (!run(action) && m_options.deleteFailureDiscards)
            m_cursor->discard();
    };
    step([this] { m_cursor->deleteCurrent(); });
    step([this] { m_cursor->moveNext(); });
    if (m_cursor->isEOF() && !m_cursor->isEmpty()) {
        step([this] {
            if (m_options.requeryAfterDeletingLast)
                m_cursor->requery();
            m_cursor->moveLast();
        });
    }
    updateStatus();
}

void RecordEditor::refreshRecords()
{
    run([this] {
        m_cursor->requery();
        m_form->loadLists();
        showRecord();
    });
}

void RecordEditor::moveFirst()
{
    run([this] { m_cursor->moveFirst(); });
}

void RecordEditor::moveLast()
{
    run([this] { m_cursor->moveLast(); });
}

void RecordEditor::moveNext()
{
    run([this] {
        if (!m_cursor->isEOF())
            m_cursor->moveNext();
        if (!m_cursor->isEmpty() && m_cursor->isEOF()) {
            SystemBeep::sound();
            m_cursor->moveLast();
        }
    });
}

void RecordEditor::movePrevious()
{
    run([this] {
        if (!m_cursor->isBOF())
            m_cursor->movePrevious();
        if (!m_cursor->isEmpty() && m_cursor->isBOF()) {
            SystemBeep::sound();
            m_cursor->moveFirst();
        }
    });
}

void RecordEditor::searchRecords()
{
    if (!m_grid)
        return;
    if (m_grid->isOpen()) {
        chooseLookupRow();
        return;
    }
    run([this] {
        rememberPosition();
        m_cursor->sortBy(m_options.nameColumn);
        if (m_remembered)
            m_cursor->moveToBookmark(*m_remembered);
        m_grid->open(m_cursor, [this](const QString &column) { return m_form->captionOf(column); });
    });
}

void RecordEditor::chooseLookupRow()
{
    if (!m_grid)
        return;
    run([this] {
        rememberPosition();
        m_cursor->clearSort();
        m_grid->dismiss();
        if (m_remembered)
            m_cursor->moveToBookmark(*m_remembered);
    });
}
