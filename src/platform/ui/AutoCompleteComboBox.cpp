#include "AutoCompleteComboBox.h"

#include "AutoCompleteCombo.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool closesList(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape
           || key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

bool movesInList(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp
           || key == Qt::Key_PageDown;
}

} // namespace

AutoCompleteComboBox::AutoCompleteComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Qt's own completer would complete differently from ours and fight it.
    setCompleter(nullptr);
    setMaxVisibleItems(12);
    connect(lineEdit(), &QLineEdit::textEdited, this, &AutoCompleteComboBox::completeTyping);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { highlightText(); });
    view()->installEventFilter(this);
    connect(view()->selectionModel(),
            &QItemSelectionModel::currentChanged,
            this,
            &AutoCompleteComboBox::followList);
}

void AutoCompleteComboBox::setEntries(const QStringList &entries)
{
    const QString text = currentText();
    clear();
    addItems(entries);
    setEditText(text);
}

QString AutoCompleteComboBox::entryFor(const QString &text) const
{
    const int index = findText(text, Qt::MatchFixedString);
    return index < 0 ? QString() : itemText(index);
}

void AutoCompleteComboBox::showPopup()
{
    QComboBox::showPopup();
    // Qt highlights the box's current item; the text typed so far is what counts here.
    highlightText();
}

void AutoCompleteComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    if (m_listOpensOnFocus && event->reason() != Qt::PopupFocusReason && !view()->isVisible())
        showPopup();
}

void AutoCompleteComboBox::keyPressEvent(QKeyEvent *event)
{
    QLineEdit *edit = lineEdit();
    m_beforeKey = EditState{edit->text(),
                            edit->cursorPosition(),
                            edit->selectionStart(),
                            int(edit->selectedText().size())};
    QComboBox::keyPressEvent(event);
    m_beforeKey.reset();
}

void AutoCompleteComboBox::completeTyping()
{
    QLineEdit *edit = lineEdit();
    const int typedCaret = edit->cursorPosition();
    AutoCompleteCombo(this);
    if (edit->cursorPosition() < typedCaret && m_beforeKey) {
        // The key was refused: put back the text and selection it found, which typing over a
        // selection would otherwise have lost.
        edit->setText(m_beforeKey->text);
        if (m_beforeKey->selectionStart >= 0)
            edit->setSelection(m_beforeKey->selectionStart, m_beforeKey->selectionLength);
        else
            edit->setCursorPosition(m_beforeKey->caret);
    } else if (edit->cursorPosition() == 0 && !edit->text().isEmpty()) {
        // Nothing typed is left, so nothing is proposed either.
        edit->clear();
    }
}

bool AutoCompleteComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::ShortcutOverride && closesList(key->key())) {
            // Keep the list's own handling (pick the highlighted entry, close) out of it.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress)
            return handleListKey(key);
    }
    return QComboBox::eventFilter(watched, event);
}

bool AutoCompleteComboBox::handleListKey(QKeyEvent *key)
{
    if (movesInList(key->key())) {
        if (m_movingByKey)
            return false; // our own resend below: the list moves as usual
        // Sent through once more so that the entry the keys move to is known to come from them,
        // unlike the list's following of the mouse.
        m_movingByKey = true;
        QCoreApplication::sendEvent(view(), key);
        m_movingByKey = false;
        return true;
    }
    QKeyEvent copy(key->type(),
                   key->key(),
                   key->modifiers(),
                   key->text(),
                   key->isAutoRepeat(),
                   ushort(key->count()));
    if (closesList(key->key()))
        hidePopup();
    QCoreApplication::sendEvent(this, &copy);
    return true;
}

void AutoCompleteComboBox::highlightText()
{
    if (!view()->selectionModel())
        return;
    const int index = findText(currentText(), Qt::MatchFixedString);
    m_highlighting = true;
    if (index < 0 || currentText().isEmpty()) {
        view()->setCurrentIndex(QModelIndex());
    } else {
        const QModelIndex entry = model()->index(index, modelColumn(), rootModelIndex());
        view()->setCurrentIndex(entry);
        view()->scrollTo(entry);
    }
    m_highlighting = false;
}

void AutoCompleteComboBox::followList(const QModelIndex &current)
{
    if (!m_movingByKey || m_highlighting || !current.isValid())
        return;
    // An entry picked with the arrow keys is the text, all of it selected so that typing
    // starts afresh.
    setEditText(current.data().toString());
    lineEdit()->selectAll();
}
