#include "AutoCompleteCombo.h"

#include "TypeAhead.h"

#include <QComboBox>
#include <QLineEdit>

void AutoCompleteCombo(QComboBox *box)
{
    // The box's own text change calls us again when a screen hooks every change of the text.
    static bool running = false;
    QLineEdit *edit = box ? box->lineEdit() : nullptr;
    if (running || !edit)
        return;
    running = true;

    QStringList entries;
    entries.reserve(box->count());
    for (int i = 0; i < box->count(); ++i)
        entries.append(box->itemText(i));

    // A pasted run of characters is cut back one character at a time, the way typing them one
    // by one would have been, until what stands before the caret matches an entry.
    TypeAhead::Result now{edit->text(), edit->cursorPosition()};
    for (;;) {
        const TypeAhead::Result next = TypeAhead::complete(entries, now.text, now.caret);
        const bool settled = next.caret == now.caret;
        now = next;
        if (settled)
            break;
    }
    if (edit->text() != now.text)
        edit->setText(now.text);
    edit->setCursorPosition(now.caret);
    running = false;
}
