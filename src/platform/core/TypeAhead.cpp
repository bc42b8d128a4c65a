/*
 * Applies one step of case-insensitive type-ahead against a list of entries.
 */
#include "TypeAhead.h"

namespace TypeAhead {

Result complete(const QStringList &entries, const QString &text, int caret)
{
    if (caret <= 0 || caret > text.size())
        return {text, caret};
    const QStringView typed = QStringView(text).left(caret);
    for (const QString &entry : entries) {
        if (entry.size() >= caret
            && QStringView(entry).left(caret).compare(typed, Qt::CaseInsensitive) == 0)
            return {entry, caret};
    }
    // Entries {"Cash"}, text "Cx", caret 2: nothing matches, so the result is "C" with the caret
    // at 1.
    return {text.left(caret - 1) + text.mid(caret), caret - 1};
}

} // namespace TypeAhead
