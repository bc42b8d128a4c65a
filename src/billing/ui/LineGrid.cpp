#include "LineGrid.h"

#include "AutoCompleteComboBox.h"
#include "Dialogs.h"
#include "EnterAsTab.h"
#include "ScreenKeys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool hasCommandModifier(const QKeyEvent *key)
{
    return key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// A key that types a character, and so starts an edit holding that character.
bool typesCharacter(const QKeyEvent *key)
{
    return !hasCommandModifier(key) && !key->text().isEmpty() && key->text().front().isPrint();
}

// Leaving the window (the calculator, a message box) or opening the item list is no end of an
// edit: the cashier comes back to it as it was.
bool keepsEdit(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

} // namespace

LineGrid::LineGrid(OrderLinesModel *lines, QWidget *parent)
    : QTableView(parent)
    , m_lines(lines)
{
    setModel(m_lines);
    setProperty(ScreenKeys::KeepsItsKeys, true);
    setEditTriggers(QAbstractItemView::NoEditTriggers); // our own editors, never the delegate's
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    EnterAsTab::setEnterKeyExempt(this);
    buildEditors();
    buildColumns();
    verticalHeader()->setDefaultSectionSize(m_itemBox->sizeHint().height());
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &LineGrid::placeEditor);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &LineGrid::placeEditor);
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, &LineGrid::chooseRow);
    // Lines read again under an open edit: the edit goes, the cell shows what is stored.
    connect(m_lines, &QAbstractItemModel::modelAboutToBeReset, this, &LineGrid::endEdit);
    connect(m_lines, &QAbstractItemModel::rowsAboutToBeRemoved, this, &LineGrid::endEdit);
    connect(m_lines, &OrderLinesModel::catalogueChanged, this, [this] {
        m_itemBox->setEntries(m_lines->itemNames());
    });
    m_itemBox->setEntries(m_lines->itemNames());
}

void LineGrid::buildColumns()
{
    const LineGridLayout &layout = m_lines->layout();
    const int unit = fontMetrics().averageCharWidth();
    for (int c = 1; c <= layout.columnCount(); ++c) {
        setColumnWidth(c - 1, layout.column(c).width * unit / 5);
        setColumnHidden(c - 1, !layout.column(c).shown);
    }
}

void LineGrid::buildEditors()
{
    m_itemBox = new AutoCompleteComboBox(viewport());
    m_itemBox->setObjectName(QStringLiteral("cmbItem1"));
    m_itemBox->setListOpensOnFocus(true);
    m_textBox = new QLineEdit(viewport());
    m_textBox->setObjectName(QStringLiteral("txtGtext"));
    m_textBox->setFrame(false);
    for (QWidget *editor : {static_cast<QWidget *>(m_itemBox), static_cast<QWidget *>(m_textBox)}) {
        editor->hide();
        editor->installEventFilter(this);
        EnterAsTab::setEnterKeyExempt(editor);
    }
}

void LineGrid::setEditorColours(const QColor &background, const QColor &text)
{
    for (QWidget *editor : {static_cast<QWidget *>(m_itemBox), static_cast<QWidget *>(m_textBox)}) {
        QPalette palette = editor->palette();
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
            palette.setColor(role, background);
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            palette.setColor(role, text);
        editor->setPalette(palette);
        editor->setAutoFillBackground(true);
    }
}

void LineGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        setEditorColours(palette().color(QPalette::Base), palette().color(QPalette::Text));
}

bool LineGrid::setCellText(int row, int column, const QString &text)
{
    return m_lines->setCellText(row, column, text);
}

void LineGrid::selectCell(int row, int column)
{
    setCurrentIndex(m_lines->index(row - 1, column - 1));
}

bool LineGrid::removeSelectedRow()
{
    endEdit();
    if (!currentIndex().isValid())
        return false;
    m_lines->removeLine(selectedRow());
    return true;
}

void LineGrid::chooseRow(int row)
{
    // As a click on one of the row's cells: an open edit ends, the grid takes the keyboard, and
    // the row is the selected one (for Delete). Qt's header selects nothing while the grid
    // selects single cells.
    endEdit();
    m_firstEntryArmed = false; // the row clicked, not the first
    setFocus(Qt::MouseFocusReason);
    const int column = currentIndex().isValid() ? currentIndex().column()
                                                : m_lines->layout().itemColumn() - 1;
    setCurrentIndex(m_lines->index(row, column));
}

void LineGrid::setEditable(bool editable)
{
    if (!editable)
        endEdit();
    m_editable = editable;
}

bool LineGrid::ownsKeyboard() const
{
    // Walks past window borders too: the item box's open list is a window of its own.
    for (const QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w == this)
            return true;
    }
    return false;
}

bool LineGrid::event(QEvent *event)
{
    // Plain keys are the grid's own: the screen's shortcuts must not take them from it.
    if (event->type() == QEvent::ShortcutOverride
        && !hasCommandModifier(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

bool LineGrid::canEditCurrent() const
{
    return m_editable && m_lines->isEditableCell(selectedRow(), selectedColumn());
}

void LineGrid::keyPressEvent(QKeyEvent *event)
{
    if (isEditing()) {
        event->accept(); // keys an editor let through must not move the grid under it
        return;
    }
    if (isEnter(event->key()) || event->key() == Qt::Key_Escape) {
        if (isEnter(event->key()) && m_editable && currentIndex().isValid()) {
            // A cell worked out from the others has nothing to type: Enter goes on.
            if (canEditCurrent())
                startEdit(nullptr);
            else
                moveAcross(+1);
        }
        event->accept();
        return;
    }
    if (typesCharacter(event)) {
        if (canEditCurrent())
            startEdit(event);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
    // A plain key the grid has no use for still goes no further: the screen must not act on it.
    if (!hasCommandModifier(event))
        event->accept();
}

void LineGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (currentIndex().isValid() && canEditCurrent())
        startEdit(nullptr);
}

void LineGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (m_firstEntryArmed && !m_focusFromEditor && event->reason() != Qt::PopupFocusReason) {
        m_firstEntryArmed = false;
        selectCell(1, m_lines->layout().itemColumn());
    }
}

void LineGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    placeEditor();
}

QWidget *LineGrid::editorFor(int column) const
{
    if (column == m_lines->layout().itemColumn() - 1)
        return m_itemBox;
    return m_textBox;
}

void LineGrid::startEdit(const QKeyEvent *typed)
{
    const QModelIndex index = currentIndex();
    if (isEditing() || !index.isValid())
        return;
    m_editRow = index.row();
    m_editColumn = index.column();
    scrollTo(index);
    const QString text = cellText(m_editRow + 1, m_editColumn + 1);
    QWidget *editor = editorFor(m_editColumn);
    if (editor == m_itemBox)
        m_itemBox->setEditText(text);
    else
        m_textBox->setText(text);
    placeEditor();
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    // The whole text selected: a typed key replaces it, as the cell's new start.
    if (editor == m_itemBox)
        m_itemBox->lineEdit()->selectAll();
    else
        m_textBox->selectAll();
    emit editingStarted(m_editRow + 1, m_editColumn + 1);
    if (typed) {
        QKeyEvent key(QEvent::KeyPress, typed->key(), typed->modifiers(), typed->text());
        QCoreApplication::sendEvent(editor, &key);
    }
}

void LineGrid::placeEditor()
{
    if (!isEditing())
        return;
    const QRect cell = visualRect(m_lines->index(m_editRow, m_editColumn));
    editorFor(m_editColumn)->setGeometry(cell);
}

void LineGrid::acceptEdit(int direction)
{
    if (finishEdit())
        moveAcross(direction);
}

bool LineGrid::finishEdit()
{
    if (!isEditing())
        return true;
    const int row = m_editRow + 1;
    const int column = m_editColumn + 1;
    QWidget *editor = editorFor(m_editColumn);
    const QString value = editor == m_itemBox ? m_itemBox->currentText() : m_textBox->text();
    const QString refusal = m_lines->refusal(row, column, value);
    if (!refusal.isEmpty()) {
        Dialogs::message(refusal);
        editor->setFocus(Qt::OtherFocusReason);
        if (editor == m_itemBox)
            m_itemBox->lineEdit()->selectAll();
        else
            m_textBox->selectAll();
        return false;
    }
    m_lines->setCellText(row, column, value);
    endEdit();
    emit lineEdited(row);
    return true;
}

void LineGrid::endEdit()
{
    if (!isEditing())
        return;
    const int row = m_editRow;
    const int column = m_editColumn;
    m_editRow = m_editColumn = -1;
    m_keyboardAway = false;
    m_itemBox->hidePopup();
    // The keyboard stays in the grid instead of passing to whatever follows the hidden editor.
    if (ownsKeyboard() && !hasFocus()) {
        m_focusFromEditor = true;
        setFocus(Qt::OtherFocusReason);
        m_focusFromEditor = false;
    }
    m_itemBox->hide();
    m_textBox->hide();
    emit editingFinished(row + 1, column + 1);
}

void LineGrid::moveAcross(int direction)
{
    const int row = currentIndex().row();
    for (int c = currentIndex().column() + direction; c >= 0 && c < columnCount(); c += direction) {
        if (!isColumnHidden(c)) {
            setCurrentIndex(m_lines->index(row, c));
            return;
        }
    }
    if (direction < 0)
        return;
    // Past the last column the next line begins, on a new row when this was the last.
    if (row + 1 >= rowCount())
        m_lines->appendEmptyRow();
    setCurrentIndex(m_lines->index(row + 1, m_lines->layout().itemColumn() - 1));
}

bool LineGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_itemBox && watched != m_textBox)
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (!hasCommandModifier(static_cast<QKeyEvent *>(event)))
            event->accept();
        break;
    case QEvent::KeyPress:
        return isEditing() && handleEditorKey(static_cast<QKeyEvent *>(event));
    case QEvent::FocusOut:
        editorLostFocus(static_cast<QWidget *>(watched),
                        static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::FocusIn:
        // Back from a moment away, the item box comes back as it was: its list stays shut.
        if (m_keyboardAway && watched == m_itemBox) {
            m_itemBox->setListOpensOnFocus(false);
            QTimer::singleShot(0, m_itemBox, [box = m_itemBox] { box->setListOpensOnFocus(true); });
        }
        m_keyboardAway = false;
        break;
    case QEvent::Show:
        if (m_keyboardAway && isEditing())
            static_cast<QWidget *>(watched)->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}

void LineGrid::editorLostFocus(QWidget *editor, Qt::FocusReason reason)
{
    // The item box passes the keyboard to its own list when that drops open.
    if (!isEditing() || keepsEdit(reason) || ownsKeyboard())
        return;
    QWidget *now = QApplication::focusWidget();
    // A window hidden for a moment (a frame being maximised hides itself while it takes its new
    // size) is no end of an edit, nor is a click on the window's own frame (its title bar, a
    // border being dragged): the editor takes the keyboard back, when the window shows again or
    // when the frame has done.
    if (!editor->isVisible()) {
        m_keyboardAway = true;
    } else if (now && now->isAncestorOf(this)) {
        m_keyboardAway = true;
        QTimer::singleShot(0, this, [this, editor] {
            if (isEditing() && editor->isVisible() && !editor->hasFocus())
                editor->setFocus(Qt::OtherFocusReason);
        });
    } else {
        endEdit();
    }
}

bool LineGrid::handleEditorKey(QKeyEvent *key)
{
    if (hasCommandModifier(key))
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        acceptEdit(+1);
        return true;
    case Qt::Key_Backtab:
        acceptEdit(-1);
        return true;
    case Qt::Key_Escape:
        endEdit();
        return true;
    default:
        return false;
    }
}
