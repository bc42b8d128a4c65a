#include "RecordEditor.h"

#include "Command.h"
#include "Dialogs.h"
#include "EnterAsTab.h"
#include "OpenListOnFocus.h"
#include "Sql.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QStringList browseButtons = {QStringLiteral("cmdAdd"),
                                   QStringLiteral("cmdEdit"),
                                   QStringLiteral("cmdDelete"),
                                   QStringLiteral("cmdClose"),
                                   QStringLiteral("cmdRefresh"),
                                   QStringLiteral("cmdSearch")};
const QStringList editButtons = {QStringLiteral("cmdUpdate"), QStringLiteral("cmdCancel")};
const QStringList browseEnabled = {QStringLiteral("cmdExit"),
                                   QStringLiteral("cmdNext"),
                                   QStringLiteral("cmdFirst"),
                                   QStringLiteral("cmdLast"),
                                   QStringLiteral("cmdPrevious")};

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    if (aNumber && bNumber)
        return x == y;
    return a.toString() == b.toString();
}

void lock(QWidget *widget, bool locked)
{
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        box->setReadOnly(locked);
    else
        widget->setEnabled(!locked);
}

} // namespace

RecordEditor::RecordEditor(const QString &formName,
                           const QString &caption,
                           const Options &options,
                           QWidget *parent)
    : QWidget(parent)
    , m_options(options)
    , m_cursor(new RecordCursor(this))
{
    if (m_options.uniqueColumn.isEmpty())
        m_options.uniqueColumn = m_options.codeColumn;
    if (m_options.changeMarkColumn.isEmpty())
        m_options.changeMarkColumn = m_options.nameColumn;
    setObjectName(formName);
    setWindowTitle(caption);
    buildLayout(caption);
    new EnterAsTab(this);
    qApp->installEventFilter(this);
    connect(m_cursor, &RecordCursor::currentChanged, this, [this] {
        showRecord();
        updateStatus();
        syncLookupGrid();
    });
    ToggleEditButtons(true);
}

RecordEditor::~RecordEditor()
{
    qApp->removeEventFilter(this);
}

QPushButton *RecordEditor::makeButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

void RecordEditor::buildLayout(const QString &caption)
{
    auto *root = new QVBoxLayout(this);
    m_top = new QHBoxLayout;
    m_heading = new QLabel(caption, this);
    m_heading->setObjectName(QStringLiteral("lblHeading"));
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    m_heading->setFont(headingFont);
    m_top->addWidget(m_heading, 1);
    root->addLayout(m_top);

    m_body = new QHBoxLayout;
    m_form = new QFormLayout;
    m_body->addLayout(m_form, 1);
    m_grid = new QTableView(this);
    if (m_options.hasLookupGrid)
        m_grid->setObjectName(QStringLiteral("DataGrid1"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->hide();
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            m_cursor->moveTo(index.row());
        chooseLookupRow();
    });
    m_body->addWidget(m_grid, 1);
    root->addLayout(m_body, 1);

    auto *commands = new QHBoxLayout;
    const QList<std::pair<QString, QString>> captions
        = {{QStringLiteral("cmdAdd"), QStringLiteral("&Add")},
           {QStringLiteral("cmdUpdate"), QStringLiteral("&Update")},
           {QStringLiteral("cmdEdit"), QStringLiteral("&Edit")},
           {QStringLiteral("cmdCancel"), QStringLiteral("&Cancel")},
           {QStringLiteral("cmdDelete"), QStringLiteral("&Delete")},
           {QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh")},
           {QStringLiteral("cmdSearch"), QStringLiteral("&Search")},
           {QStringLiteral("cmdClose"), QStringLiteral("C&lose")}};
    for (const auto &[name, text] : captions)
        commands->addWidget(makeButton(name, text));
    commands->addStretch(1);
    root->addLayout(commands);

    auto *navigation = new QHBoxLayout;
    const auto navigationButton = [this, navigation](const QString &name,
                                                     QStyle::StandardPixmap picture,
                                                     const QString &tip) {
        QPushButton *button = makeButton(name, QString());
        button->setIcon(style()->standardIcon(picture));
        button->setToolTip(tip);
        navigation->addWidget(button);
    };
    navigationButton(QStringLiteral("cmdFirst"), QStyle::SP_MediaSkipBackward, tr("First"));
    navigationButton(QStringLiteral("cmdPrevious"), QStyle::SP_MediaSeekBackward, tr("Previous"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    navigation->addWidget(m_status, 1);
    navigationButton(QStringLiteral("cmdNext"), QStyle::SP_MediaSeekForward, tr("Next"));
    navigationButton(QStringLiteral("cmdLast"), QStyle::SP_MediaSkipForward, tr("Last"));
    root->addLayout(navigation);

    QPushButton *exit = makeButton(QStringLiteral("cmdExit"), QString());
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    exit->setToolTip(tr("Close"));
    m_top->addWidget(exit);

    const QList<std::pair<QString, void (RecordEditor::*)()>> actions
        = {{QStringLiteral("cmdAdd"), &RecordEditor::addRecord},
           {QStringLiteral("cmdEdit"), &RecordEditor::editRecord},
           {QStringLiteral("cmdUpdate"), &RecordEditor::updateRecord},
           {QStringLiteral("cmdCancel"), &RecordEditor::cancelEdit},
           {QStringLiteral("cmdDelete"), &RecordEditor::deleteRecord},
           {QStringLiteral("cmdRefresh"), &RecordEditor::refreshRecords},
           {QStringLiteral("cmdSearch"), &RecordEditor::searchRecords},
           {QStringLiteral("cmdClose"), &RecordEditor::closeScreen},
           {QStringLiteral("cmdExit"), &RecordEditor::closeScreen},
           {QStringLiteral("cmdFirst"), &RecordEditor::moveFirst},
           {QStringLiteral("cmdPrevious"), &RecordEditor::movePrevious},
           {QStringLiteral("cmdNext"), &RecordEditor::moveNext},
           {QStringLiteral("cmdLast"), &RecordEditor::moveLast}};
    // The virtual commands are called through the object, so a screen's own version runs.
    for (const auto &[name, action] : actions)
        connect(button(name), &QPushButton::clicked, this, [this, action = action] {
            (this->*action)();
        });
}

QLineEdit *RecordEditor::field(int index) const
{
    for (const BoundField &bound : m_fields) {
        if (bound.index == index)
            return bound.box;
    }
    return nullptr;
}

QPushButton *RecordEditor::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

RecordEditor::BoundField &RecordEditor::bind(QLineEdit *box,
                                             int index,
                                             const QString &column,
                                             const QString &caption)
{
    BoundField bound;
    bound.index = index;
    bound.column = column;
    bound.caption = caption;
    bound.box = box;
    m_fields.append(bound);
    const qsizetype position = m_fields.size() - 1;
    connect(box, &QLineEdit::textEdited, this, [this, position] {
        m_fields[position].touched = true;
    });
    box->setReadOnly(isBrowsing());
    return m_fields.last();
}

QLineEdit *RecordEditor::createField(int index, const QString &column, const QString &caption)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("txtFields(%1)").arg(index));
    bind(box, index, column, caption);
    return box;
}

static QString plainCaption(const QString &label)
{
    QString caption = label;
    caption.remove(u'&');
    return caption.trimmed();
}

QLineEdit *RecordEditor::addField(int index,
                                  const QString &column,
                                  const QString &label,
                                  const QString &caption)
{
    QLineEdit *box = createField(index, column, caption.isEmpty() ? plainCaption(label) : caption);
    m_form->addRow(label, box);
    return box;
}

QLineEdit *RecordEditor::addCodeField(int index,
                                      const QString &column,
                                      const QString &label,
                                      const QString &caption)
{
    QLineEdit *box = createField(index, column, caption.isEmpty() ? plainCaption(label) : caption);
    box->setMaximumWidth(120);
    const int beforeExit = m_top->count() - 1;
    if (!label.isEmpty())
        m_top->insertWidget(beforeExit, new QLabel(label, this));
    m_top->insertWidget(m_top->count() - 1, box);
    return box;
}

QComboBox *RecordEditor::addListField(const QString &objectName,
                                      const QString &column,
                                      const QString &label,
                                      const LookupList &list)
{
    auto *box = new QComboBox(this);
    box->setObjectName(objectName);
    bindList(box, column, plainCaption(label), list);
    m_form->addRow(label, box);
    return box;
}

void RecordEditor::bindList(QComboBox *list,
                            const QString &column,
                            const QString &caption,
                            const LookupList &lookup)
{
    BoundField bound;
    bound.column = column;
    bound.caption = caption;
    bound.list = list;
    bound.lookup = lookup;
    m_fields.append(bound);
    const qsizetype position = m_fields.size() - 1;
    if (lookup.opensOnFocus)
        new OpenListOnFocus(list);
    connect(list, &QComboBox::currentIndexChanged, this, [this, position] {
        if (!m_showing)
            listPicked(m_fields[position]);
    });
}

void RecordEditor::listPicked(BoundField &field)
{
    field.touched = true;
    if (!isBrowsing() || !m_cursor->hasCurrent())
        return;
    // A pick in browse mode changes the current record; it is written when the record is
    // updated or left.
    try {
        m_cursor->setValue(field.column, field.list->currentData());
    } catch (const DbError &error) {
        showFailure(error);
    }
}

void RecordEditor::setEditModeOnly(QWidget *widget)
{
    m_editModeOnly.append(widget);
    widget->setVisible(!isBrowsing());
}

void RecordEditor::setLockedInBrowse(QWidget *widget)
{
    m_lockedInBrowse.append(widget);
    lock(widget, isBrowsing());
}

void RecordEditor::setBrowseModeOnly(QWidget *widget)
{
    m_browseModeOnly.append(widget);
    widget->setEnabled(isBrowsing());
}

void RecordEditor::setAlwaysLocked(QLineEdit *box)
{
    m_alwaysLocked.append(box);
    box->setReadOnly(true);
}

void RecordEditor::setRequired(const QString &column)
{
    m_required.append(column);
}

bool RecordEditor::openRecords(const QSqlDatabase &db, const RecordCursor::Query &query)
{
    setTabChain();
    try {
        m_cursor->open(db, query);
    } catch (const DbError &error) {
        showFailure(error);
        setRecordCommandsEnabled(false);
        return false;
    }
    for (const BoundField &bound : std::as_const(m_fields)) {
        const int index = m_cursor->columnIndex(bound.column);
        if (bound.box && index >= 0) {
            const int length = m_cursor->column(index).maxLength();
            bound.box->setMaxLength(length > 0 ? length : 32767);
        }
    }
    if (!m_cursor->isEmpty())
        m_cursor->moveLast();
    try {
        loadLists();
    } catch (const DbError &error) {
        showFailure(error);
    }
    showRecord();
    updateStatus();
    return true;
}

void RecordEditor::setTabChain()
{
    QList<QWidget *> chain;
    for (const BoundField &bound : std::as_const(m_fields))
        chain << (bound.box ? static_cast<QWidget *>(bound.box) : bound.list);
    for (const QString &name : {QStringLiteral("cmdUpdate"),
                                QStringLiteral("cmdCancel"),
                                QStringLiteral("cmdAdd"),
                                QStringLiteral("cmdEdit"),
                                QStringLiteral("cmdDelete"),
                                QStringLiteral("cmdRefresh"),
                                QStringLiteral("cmdSearch"),
                                QStringLiteral("cmdClose"),
                                QStringLiteral("cmdFirst"),
                                QStringLiteral("cmdPrevious"),
                                QStringLiteral("cmdNext"),
                                QStringLiteral("cmdLast"),
                                QStringLiteral("cmdExit")})
        chain << button(name);
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

void RecordEditor::setRecordCommandsEnabled(bool enabled)
{
    for (const QString &name : browseButtons + browseEnabled) {
        if (name != QLatin1String("cmdClose") && name != QLatin1String("cmdExit"))
            button(name)->setEnabled(enabled);
    }
}

void RecordEditor::loadLists()
{
    for (BoundField &bound : m_fields) {
        if (!bound.list)
            continue;
        const LookupList &lookup = bound.lookup;
        QSqlQuery rows = Sql::exec(lookup.db,
                                   QStringLiteral("SELECT \"%1\", \"%2\" FROM \"%3\" ORDER BY %4")
                                       .arg(lookup.valueColumn,
                                            lookup.displayColumn,
                                            lookup.table,
                                            lookup.orderBy.isEmpty() ? lookup.displayColumn
                                                                     : lookup.orderBy));
        m_showing = true;
        bound.list->clear();
        while (rows.next())
            bound.list->addItem(rows.value(1).toString(), rows.value(0));
        m_showing = false;
    }
    showRecord();
}

void RecordEditor::showRecord()
{
    m_showing = true;
    for (BoundField &bound : m_fields) {
        const QVariant value = m_cursor->value(bound.column);
        if (bound.box) {
            bound.box->setText(fieldText(bound, value));
            bound.box->setCursorPosition(0);
        } else {
            int found = -1;
            for (int i = 0; i < bound.list->count() && found < 0; ++i) {
                if (sameValue(bound.list->itemData(i), value))
                    found = i;
            }
            bound.list->setCurrentIndex(found);
        }
        bound.touched = false;
    }
    m_showing = false;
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
    m_status->setText(text);
}

void RecordEditor::setFieldText(int index, const QString &text)
{
    for (BoundField &bound : m_fields) {
        if (bound.index == index && bound.box) {
            bound.box->setText(text);
            bound.touched = true;
        }
    }
}

void RecordEditor::focusCommand(const QString &name)
{
    QPushButton *command = button(name);
    if (command && command->isEnabled() && !command->isHidden())
        command->setFocus();
}

void RecordEditor::ToggleEditButtons(bool browse)
{
    for (const QString &name : browseButtons)
        button(name)->setVisible(browse && (m_options.hasAdd || name != QLatin1String("cmdAdd")));
    for (const QString &name : editButtons)
        button(name)->setVisible(!browse);
    for (const QString &name : browseEnabled)
        button(name)->setEnabled(browse);
    for (const BoundField &bound : std::as_const(m_fields)) {
        if (bound.box)
            bound.box->setReadOnly(browse || m_alwaysLocked.contains(bound.box));
    }
    for (QWidget *widget : std::as_const(m_editModeOnly))
        widget->setVisible(!browse);
    for (QWidget *widget : std::as_const(m_lockedInBrowse))
        lock(widget, browse);
    for (QWidget *widget : std::as_const(m_browseModeOnly))
        widget->setEnabled(browse);
    afterToggleEditButtons(browse);
}

void RecordEditor::syncLookupGrid()
{
    if (m_grid->isHidden() || m_syncingGrid || !m_cursor->hasCurrent())
        return;
    m_syncingGrid = true;
    m_grid->selectRow(m_cursor->currentRow());
    m_syncingGrid = false;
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
    const int index = m_cursor->columnIndex(bound.column);
    if (index < 0)
        return FieldInput::kept();
    return readFieldText(m_cursor->column(index), text, bound.caption);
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

QWidget *RecordEditor::resizeFocusWidget() const
{
    return button(QStringLiteral("cmdAdd"));
}

bool RecordEditor::screenKey(QKeyEvent *)
{
    return false;
}

void RecordEditor::recordShown() {}

void RecordEditor::unloadRecords()
{
    try {
        m_cursor->write();
    } catch (const DbError &error) {
        showFailure(error);
    }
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
        if (!isBrowsing()) {
            try {
                m_cursor->discard();
            } catch (const DbError &) {
            }
        }
        unloadRecords();
    }
    QWidget::closeEvent(event);
}

void RecordEditor::closeScreen()
{
    if (auto *window = qobject_cast<QMdiSubWindow *>(parentWidget()))
        window->close();
    else
        close();
}

bool RecordEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    // A key that the focused control left unused travels up to its parents; the screen has
    // had it already, when the control received it.
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != widget && widget->isAncestorOf(focus))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (screenKey(key))
        return true;
    return keyTableApplies(widget) && handleKey(key);
}

bool RecordEditor::keyTableApplies(QWidget *target) const
{
    Q_UNUSED(target);
    return true;
}

bool RecordEditor::press(const QString &name)
{
    QPushButton *command = button(name);
    if (command && command->isEnabled() && !command->isHidden())
        command->click();
    return true;
}

bool RecordEditor::handleKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers shifts = event->modifiers()
                                         & (Qt::ShiftModifier | Qt::ControlModifier
                                            | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrlAlone = shifts == Qt::ControlModifier;
    if (!isBrowsing()) {
        if (event->key() == Qt::Key_Escape)
            return press(QStringLiteral("cmdCancel"));
        if (event->key() == Qt::Key_S && ctrlAlone && m_options.ctrlSSaves)
            return press(QStringLiteral("cmdUpdate"));
        return false;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        return press(QStringLiteral("cmdClose"));
    case Qt::Key_A:
        return ctrlAlone && m_options.ctrlAAdds && press(QStringLiteral("cmdAdd"));
    case Qt::Key_Home:
        return press(QStringLiteral("cmdFirst"));
    case Qt::Key_End:
        return press(QStringLiteral("cmdLast"));
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        return press(ctrlAlone ? QStringLiteral("cmdFirst") : QStringLiteral("cmdPrevious"));
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        return press(ctrlAlone ? QStringLiteral("cmdLast") : QStringLiteral("cmdNext"));
    default:
        return false;
    }
}
