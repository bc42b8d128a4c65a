#include "RecordEditor.h"

#include "ChildWindow.h"
#include "Command.h"
#include "EnterAsTab.h"
#include "RecordLookupGrid.h"
#include "ScreenKeys.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

RecordEditor::RecordEditor(const QString &formName,
                           const QString &caption,
                           const Options &options,
                           QWidget *parent)
    : QWidget(parent)
    , m_options(options)
    , m_cursor(new RecordCursor(this))
    , m_validator({options.codeColumn, options.nameColumn, options.uniqueColumn, {}})
{
    m_options.uniqueColumn = m_validator.rules().uniqueColumn;
    if (m_options.changeMarkColumn.isEmpty())
        m_options.changeMarkColumn = m_options.nameColumn;
    setObjectName(formName);
    setWindowTitle(caption);

    auto *root = new QVBoxLayout(this);
    m_form = new RecordForm(this, caption, root);
    if (m_options.hasLookupGrid) {
        m_grid = new RecordLookupGrid(this);
        m_form->body()->addWidget(m_grid, 1);
        connect(m_grid, &RecordLookupGrid::rowChosen, this, &RecordEditor::chooseLookupRow);
    }
    m_commands = new RecordCommandBar(this, root, m_form->topRow());
    addStandardCommands();

    new EnterAsTab(this);
    new ScreenKeys(this,
                   [this](QKeyEvent *event, QWidget *target) { return routeKey(event, target); });
    connect(m_form, &RecordForm::listPicked, this, &RecordEditor::listPicked);
    connect(m_cursor, &RecordCursor::currentChanged, this, [this] {
        showRecord();
        updateStatus();
        if (m_grid)
            m_grid->followCursor();
    });
    ToggleEditButtons(true);
}

void RecordEditor::addCommand(const RecordCommand &command)
{
    m_commands->add(command);
    m_commands->applyMode(isBrowsing());
}

bool RecordEditor::openRecords(const QSqlDatabase &db, const RecordCursor::Query &query)
{
    setTabChain();
    if (!Command::run([&] { m_cursor->open(db, query); }, Command::Form::DescriptionOnly)) {
        setRecordCommandsEnabled(false);
        return false;
    }
    m_form->setMaxLengths(*m_cursor);
    if (!m_cursor->isEmpty())
        m_cursor->moveLast();
    Command::run([this] { m_form->loadLists(); }, Command::Form::DescriptionOnly);
    showRecord();
    updateStatus();
    return true;
}

void RecordEditor::setTabChain()
{
    QList<QWidget *> chain = m_form->tabChain();
    for (QPushButton *button : m_commands->buttons())
        chain << button;
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

void RecordEditor::listPicked(const BoundField &field)
{
    if (!isBrowsing() || !m_cursor->hasCurrent())
        return;
    // A pick in browse mode changes the current record; it is written when the record is
    // updated or left.
    Command::run([&] { m_cursor->setValue(field.column, field.list->currentData()); },
                 Command::Form::DescriptionOnly);
}

void RecordEditor::showRecord()
{
    m_form->show(*m_cursor, [this](const BoundField &field, const QVariant &value) {
        return fieldText(field, value);
    });
    recordShown();
}

void RecordEditor::updateStatus()
{
    QString text;
    if (m_adding)
        text = QStringLiteral("Add record");
    else if (m_editing)
        text = QStringLiteral("Edit record");
    else if (m_options.showsPosition)
        text = m_cursor->hasCurrent() ? QStringLiteral("Record: %1").arg(m_cursor->position())
                                      : QStringLiteral("No record");
    m_commands->status()->setText(text);
}

void RecordEditor::focusCommand(const QString &name)
{
    QPushButton *command = button(name);
    if (command && command->isEnabled() && !command->isHidden())
        command->setFocus();
}

QString RecordEditor::unfinishedWork() const
{
    if (m_adding)
        return QStringLiteral("%1: a new record is not saved.").arg(windowTitle());
    if (m_editing)
        return QStringLiteral("%1: the record being edited is not updated.").arg(windowTitle());
    return QString();
}

void RecordEditor::ToggleEditButtons(bool browse)
{
    m_commands->applyMode(browse);
    m_form->applyMode(browse);
    afterToggleEditButtons(browse);
}

void RecordEditor::showFailure(const DbError &error) const
{
    Command::showFailure(error, Command::Form::DescriptionOnly);
}

// --- hooks: what the plain master does

void RecordEditor::afterToggleEditButtons(bool) {}

QString RecordEditor::fieldText(const BoundField &bound, const QVariant &value) const
{
    const int index = m_cursor->columnIndex(bound.column);
    return index >= 0 ? m_cursor->column(index).displayText(value) : value.toString();
}

FieldInput RecordEditor::fieldInput(const BoundField &bound, const QString &text) const
{
    return RecordValidator::read(*m_cursor, bound.column, text, bound.caption);
}

void RecordEditor::beforeAddNew() {}

void RecordEditor::prepareNewRecord(const QVariant &proposedCode)
{
    if (proposedCode.isValid())
        setFieldText(0, proposedCode.toString());
    if (QWidget *focus = editFocusWidget())
        focus->setFocus();
}

QWidget *RecordEditor::editFocusWidget() const
{
    return field(1);
}

bool RecordEditor::beforeWrite()
{
    return true;
}

void RecordEditor::afterWrite(bool) {}

bool RecordEditor::beforeDelete()
{
    return true;
}

QWidget *RecordEditor::resizeFocusWidget() const
{
    return button(QStringLiteral("cmdAdd"));
}

bool RecordEditor::screenKey(QKeyEvent *)
{
    return false;
}

bool RecordEditor::keyTableApplies(QWidget *) const
{
    return true;
}

bool RecordEditor::movementKeysApply(QWidget *) const
{
    return true;
}

void RecordEditor::recordShown() {}

void RecordEditor::unloadRecords()
{
    Command::run([this] { m_cursor->write(); }, Command::Form::DescriptionOnly);
    m_cursor->close();
}

// --- events

void RecordEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (QWidget *focus = resizeFocusWidget())
        focus->setFocus();
}

void RecordEditor::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded) {
        m_unloaded = true;
        // An add or an edit still open is unfinished work: it goes with the screen, and only
        // it (a change made in browse mode, such as a list picked, is still written).
        if (!isBrowsing())
            m_cursor->discard();
        unloadRecords();
    }
    QWidget::closeEvent(event);
}

void RecordEditor::closeScreen()
{
    if (QMdiSubWindow *window = ChildWindow::of(this))
        window->close();
    else
        close();
}

bool RecordEditor::routeKey(QKeyEvent *event, QWidget *target)
{
    if (screenKey(event))
        return true;
    if (!keyTableApplies(target))
        return false;
    const RecordCommand *command = commandTable().forKey(event->key(),
                                                         event->modifiers(),
                                                         isBrowsing(),
                                                         movementKeysApply(target));
    if (!command)
        return false;
    // The key is the screen's even when its command is not offered to this user.
    m_commands->press(command->name);
    return true;
}
