#pragma once

#include <QString>
#include <QStringList>

// The type-ahead rule of the item boxes, apart from any widget: the text up to the caret is
// matched, without regard to case, against the allowed texts in list order.
namespace TypeAhead {

struct Result
{
    QString text;
    int caret = 0;
    bool operator==(const Result &) const = default;
};

// One step: the first entry whose first `caret` characters equal those of the text becomes the
// text, caret unchanged; when none does, the character just before the caret is taken out. A
// caret at 0 (or outside the text) leaves everything as it is.
Result complete(const QStringList &entries, const QString &text, int caret);

} // namespace TypeAhead
