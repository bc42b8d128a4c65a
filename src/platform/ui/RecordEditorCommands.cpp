// The commands of the browse-and-edit screen and the checks Update makes before writing.
#include "RecordEditor.h"

#include "ConfirmDelete.h"
#include "Dialogs.h"
#include "SystemBeep.h"

#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <functional>

namespace {

// Codes were 16-bit numbers from the start, and other tables store them so.
constexpr qint64 highestCode = 32767;

// 3500 twips at 96 dots an inch.
constexpr int lookupNameWidth = 233;

bool isBlank(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

} // namespace

void RecordEditor::rememberPosition()
{
    if (m_cursor->hasCurrent())
        m_remembered = m_cursor->bookmark();
}

std::optional<qint64> RecordEditor::proposedCode()
{
    const int column = m_cursor->columnIndex(m_options.codeColumn);
    qint64 highest = 0;
    for (int row = 0; row < m_cursor->recordCount(); ++row) {
        bool number = false;
        const qint64 code = m_cursor->value(row, column).toLongLong(&number);
        if (number)
            highest = std::max(highest, code);
    }
    if (highest >= highestCode) {
        Dialogs::message(QStringLiteral("%1 cannot go past %2: the highest %1 in use is %3, so "
                                        "no new code can be proposed.")
                             .arg(captionOf(m_options.codeColumn))
                             .arg(highestCode)
                             .arg(highest));
        return std::nullopt;
    }
    return highest + 1;
}

void RecordEditor::addRecord()
{
    try {
        QVariant proposal;
        if (!m_options.codeColumn.isEmpty()) {
            const std::optional<qint64> code = proposedCode();
            if (!code)
                return;
            proposal = *code;
        }
        rememberPosition();
        beforeAddNew();
        m_cursor->addNew();
        m_adding = true;
        updateStatus();
        ToggleEditButtons(false);
        prepareNewRecord(proposal);
    } catch (const DbError &error) {
        showFailure(error);
    }
}

void RecordEditor::editRecord()
{
    try {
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
    } catch (const DbError &error) {
        showFailure(error);
    }
}

QString RecordEditor::captionOf(const QString &column) const
{
    for (const BoundField &bound : m_fields) {
        if (bound.column.compare(column, Qt::CaseInsensitive) == 0 && !bound.caption.isEmpty())
            return bound.caption;
    }
    return column;
}

QWidget *RecordEditor::widgetOf(const QString &column) const
{
    for (const BoundField &bound : m_fields) {
        if (bound.column.compare(column, Qt::CaseInsensitive) == 0)
            return bound.box ? static_cast<QWidget *>(bound.box) : bound.list;
    }
    return nullptr;
}

bool RecordEditor::refuse(const QString &message, const QString &column)
{
    Dialogs::message(message);
    if (QWidget *widget = widgetOf(column))
        widget->setFocus();
    return false;
}

// Reads every changed box into the record, or refuses with a message and changes nothing.
bool RecordEditor::collectChanges()
{
    QList<std::pair<QString, QVariant>> changes;
    QHash<QString, QVariant> byColumn;
    for (const BoundField &bound : std::as_const(m_fields)) {
        if (!m_adding && !bound.touched)
            continue;
        FieldInput input;
        if (bound.list)
            input = FieldInput::accepted(bound.list->currentIndex() >= 0 ? bound.list->currentData()
                                                                         : QVariant());
        else
            input = fieldInput(bound, bound.box->text());
        if (!input.isValid())
            return refuse(input.error, bound.column);
        if (input.keep)
            continue;
        changes.append({bound.column, input.value});
        byColumn.insert(bound.column.toLower(), input.value);
    }
    const auto valueOf = [&](const QString &column) {
        const auto found = byColumn.constFind(column.toLower());
        return found != byColumn.constEnd() ? *found : m_cursor->value(column);
    };
    QStringList required = m_required;
    required << m_options.codeColumn << m_options.nameColumn;
    for (const QString &column : std::as_const(required)) {
        if (!column.isEmpty() && isBlank(valueOf(column)))
            return refuse(QStringLiteral("Please enter the %1.").arg(captionOf(column)), column);
    }
    const QString code = m_options.codeColumn.toLower();
    if (!code.isEmpty() && byColumn.contains(code)) {
        const qint64 value = byColumn.value(code).toLongLong();
        if (value < 0 || value > highestCode)
            return refuse(QStringLiteral("%1 must be a whole number from 0 to %2.")
                              .arg(captionOf(code))
                              .arg(highestCode),
                          code);
    }
    const QString unique = m_options.uniqueColumn.toLower();
    if (!unique.isEmpty() && byColumn.contains(unique)
        && m_cursor->isTaken(m_options.uniqueColumn, byColumn.value(unique)))
        return refuse(QStringLiteral("%1 %2 is already in use; please choose another.")
                          .arg(captionOf(unique), byColumn.value(unique).toString()),
                      unique);
    for (const auto &[column, value] : std::as_const(changes))
        m_cursor->setValue(column, value);
    return true;
}

void RecordEditor::updateRecord()
{
    try {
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
    } catch (const DbError &error) {
        Dialogs::message(m_options.updateErrorWithNumber ? error.text() : error.description());
    }
}

void RecordEditor::cancelEdit()
{
    ToggleEditButtons(true);
    m_adding = m_editing = false;
    // Each step on its own: whatever fails, the screen is back in browse mode.
    try {
        m_cursor->discard();
    } catch (const DbError &) {
    }
    try {
        if (!m_remembered || !m_cursor->moveToBookmark(*m_remembered))
            m_cursor->moveFirst();
    } catch (const DbError &) {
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
    if (!ConfirmDelete())
        return;
    // A failing step is reported and the next one still runs.
    const auto step = [this](const std::function<void()> &action) {
        try {
            action();
        } catch (const DbError &error) {
            showFailure(error);
            if (m_options.deleteFailureDiscards) {
                try {
                    m_cursor->discard();
                } catch (const DbError &) {
                }
            }
        }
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
    try {
        m_cursor->requery();
        loadLists();
    } catch (const DbError &error) {
        showFailure(error);
    }
}

void RecordEditor::moveFirst()
{
    try {
        m_cursor->moveFirst();
    } catch (const DbError &error) {
        showFailure(error);
    }
}

void RecordEditor::moveLast()
{
    try {
        m_cursor->moveLast();
    } catch (const DbError &error) {
        showFailure(error);
    }
}

void RecordEditor::moveNext()
{
    try {
        if (!m_cursor->isEOF())
            m_cursor->moveNext();
        if (!m_cursor->isEmpty() && m_cursor->isEOF()) {
            SystemBeep::sound();
            m_cursor->moveLast();
        }
    } catch (const DbError &error) {
        showFailure(error);
    }
}

void RecordEditor::movePrevious()
{
    try {
        if (!m_cursor->isBOF())
            m_cursor->movePrevious();
        if (!m_cursor->isEmpty() && m_cursor->isBOF()) {
            SystemBeep::sound();
            m_cursor->moveFirst();
        }
    } catch (const DbError &error) {
        showFailure(error);
    }
}

void RecordEditor::searchRecords()
{
    if (!m_options.hasLookupGrid)
        return;
    if (!m_grid->isHidden()) {
        chooseLookupRow();
        return;
    }
    try {
        rememberPosition();
        m_cursor->sortBy(m_options.nameColumn);
        if (m_remembered)
            m_cursor->moveToBookmark(*m_remembered);
        m_grid->setModel(m_cursor);
        connect(m_grid->selectionModel(),
                &QItemSelectionModel::currentRowChanged,
                this,
                [this](const QModelIndex &current) {
                    if (!m_syncingGrid && current.isValid()
                        && current.row() != m_cursor->currentRow())
                        m_cursor->moveTo(current.row());
                });
        m_grid->setColumnHidden(0, true);
        m_grid->setColumnWidth(1, lookupNameWidth);
        m_grid->show();
        syncLookupGrid();
        m_grid->setFocus();
    } catch (const DbError &error) {
        showFailure(error);
    }
}

void RecordEditor::chooseLookupRow()
{
    try {
        rememberPosition();
        m_cursor->clearSort();
        m_grid->hide();
        QItemSelectionModel *selection = m_grid->selectionModel();
        m_grid->setModel(nullptr);
        delete selection;
        if (m_remembered)
            m_cursor->moveToBookmark(*m_remembered);
    } catch (const DbError &error) {
        showFailure(error);
    }
}
