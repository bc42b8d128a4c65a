#include "LineGrid.h"

#include "AutoCompleteComboBox.h"
#include "Dialogs.h"
#include "EnterAsTab.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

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

LineGrid::LineGrid(const LineGridLayout &layout, QWidget *parent)
    : QTableWidget(parent)
    , m_layout(layout)
{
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
}

void LineGrid::buildColumns()
{
    setColumnCount(m_layout.columnCount());
    const int unit = fontMetrics().averageCharWidth();
    for (int c = 0; c < m_layout.columnCount(); ++c) {
        const LineGridColumn &column = m_layout.columns.at(c);
        auto *header = new QTableWidgetItem(column.header);
        header->setTextAlignment(column.alignment | Qt::AlignVCenter);
        setHorizontalHeaderItem(c, header);
        setColumnWidth(c, column.width * unit / 5);
        setColumnHidden(c, !column.shown);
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

void LineGrid::setItemNames(const QStringList &names)
{
    m_itemBox->setEntries(names);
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

void LineGrid::setLines(const QList<QStringList> &lines)
{
    endEdit();
    setUpdatesEnabled(false);
    clearContents();
    setRowCount(int(lines.size()) + EmptyRowsBelow);
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList &cells = lines.at(r);
        for (int c = 0; c < cells.size() && c < columnCount(); ++c)
            setCellText(r + 1, c + 1, cells.at(c));
    }
    setUpdatesEnabled(true);
}

QList<QStringList> LineGrid::rows() const
{
    QList<QStringList> result;
    result.reserve(rowCount());
    for (int r = 1; r <= rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= columnCount(); ++c)
            cells.append(cellText(r, c));
        result.append(cells);
    }
    return result;
}

QString LineGrid::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = item(row - 1, column - 1);
    return cell ? cell->text() : QString();
}

void LineGrid::setCellText(int row, int column, const QString &text)
{
    if (row < 1 || row > rowCount() || column < 1 || column > columnCount())
        return;
    QTableWidgetItem *cell = item(row - 1, column - 1);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setTextAlignment(m_layout.columns.at(column - 1).alignment | Qt::AlignVCenter);
        setItem(row - 1, column - 1, cell);
    }
    cell->setText(text);
}

bool LineGrid::isExistingLine(int row) const
{
    return !cellText(row, 1).trimmed().isEmpty();
}

void LineGrid::selectCell(int row, int column)
{
    setCurrentCell(row - 1, column - 1);
}

bool LineGrid::removeSelectedRow()
{
    endEdit();
    if (currentRow() < 0)
        return false;
    removeRow(currentRow());
    return true;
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
    return QTableWidget::event(event);
}

void LineGrid::keyPressEvent(QKeyEvent *event)
{
    if (isEditing()) {
        event->accept(); // keys an editor let through must not move the grid under it
        return;
    }
    if (isEnter(event->key()) || event->key() == Qt::Key_Escape) {
        if (isEnter(event->key()) && m_editable)
            startEdit(nullptr);
        event->accept();
        return;
    }
    if (m_editable && typesCharacter(event)) {
        startEdit(event);
        return;
    }
    QTableWidget::keyPressEvent(event);
    // A plain key the grid has no use for still goes no further: the screen must not act on it.
    if (!hasCommandModifier(event))
        event->accept();
}

void LineGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    if (m_editable && currentIndex().isValid())
        startEdit(nullptr);
}

void LineGrid::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    if (m_firstEntryArmed && !m_focusFromEditor && event->reason() != Qt::PopupFocusReason) {
        m_firstEntryArmed = false;
        selectCell(1, m_layout.itemColumn);
    }
}

void LineGrid::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    placeEditor();
}

QWidget *LineGrid::editorFor(int column) const
{
    if (column == m_layout.itemColumn - 1)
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
    const QRect cell = visualRect(model()->index(m_editRow, m_editColumn));
    editorFor(m_editColumn)->setGeometry(cell);
}

void LineGrid::acceptEdit(int direction)
{
    const int row = m_editRow;
    QString value = m_editColumn == m_layout.itemColumn - 1 ? m_itemBox->currentText()
                                                            : m_textBox->text();
    if (m_editColumn == m_layout.itemColumn - 1 && !value.isEmpty()) {
        // Only an item of the list, or no item at all (the screen then drops the line).
        const QString entry = m_itemBox->entryFor(value);
        if (entry.isEmpty()) {
            Dialogs::message(QStringLiteral("Choose an item from the list"));
            m_itemBox->setFocus(Qt::OtherFocusReason);
            m_itemBox->lineEdit()->selectAll();
            return;
        }
        value = entry;
    }
    setCellText(row + 1, m_editColumn + 1, value);
    endEdit();
    emit lineEdited(row + 1);
    moveAcross(direction);
}

void LineGrid::endEdit()
{
    if (!isEditing())
        return;
    const int row = m_editRow;
    const int column = m_editColumn;
    m_editRow = m_editColumn = -1;
    m_itemBox->hidePopup();
    // The keyboard stays in the grid instead of passing to whatever follows the hidden editor.
    if (ownsKeyboard() && !hasFocus()) {
        m_focusFromEditor = true;
        setFocus(Qt::OtherFocusReason);
        m_focusFromEditor = false;
    }
    m_itemBox->hide();
    m_textBox->hide();
    if (m_layout.recomputesAfter(column + 1))
        recompute(row + 1);
    emit editingFinished(row + 1, column + 1);
}

void LineGrid::recompute(int row)
{
    const std::optional<QString> amount
        = LineGridLayout::amountText(cellText(row, m_layout.quantityColumn),
                                     cellText(row, m_layout.rateColumn));
    if (!amount)
        return;
    QStringList cells;
    for (int c = 1; c <= columnCount(); ++c)
        cells.append(cellText(row, c));
    setCellText(row, m_layout.amountColumnFor(cells), *amount);
}

void LineGrid::moveAcross(int direction)
{
    const int row = currentRow();
    for (int c = currentColumn() + direction; c >= 0 && c < columnCount(); c += direction) {
        if (!isColumnHidden(c)) {
            setCurrentCell(row, c);
            return;
        }
    }
    if (direction < 0)
        return;
    // Past the last column the next line begins, on a new row when this was the last.
    if (row + 1 >= rowCount())
        insertRow(rowCount());
    setCurrentCell(row + 1, m_layout.itemColumn - 1);
}

bool LineGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_itemBox && watched != m_textBox)
        return QTableWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (!hasCommandModifier(static_cast<QKeyEvent *>(event)))
            event->accept();
        break;
    case QEvent::KeyPress:
        return isEditing() && handleEditorKey(static_cast<QKeyEvent *>(event));
    case QEvent::FocusOut:
        // The item box passes the keyboard to its own list when that drops open.
        if (!keepsEdit(static_cast<QFocusEvent *>(event)->reason()) && !ownsKeyboard())
            endEdit();
        break;
    default:
        break;
    }
    return QTableWidget::eventFilter(watched, event);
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
