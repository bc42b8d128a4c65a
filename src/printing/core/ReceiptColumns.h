#pragma once

#include <QString>
#include <QStringList>

// Text laid out in the fixed columns of a receipt roll: 32 characters on 58 mm paper, 42 or 48
// on 80 mm, depending on the printer's font. A thermal printer has no layout of its own, so
// every line is made exactly as it will print: a name on the left and its amount against the
// right edge, long names wrapped inside their own column so the amounts stay one under the
// other, rules and centred headings. Widths count the printer's characters, after CodePageText
// has replaced what the code page lacks ("₹" takes three: "Rs."); every line given back is
// already in that form.
class ReceiptColumns
{
public:
    explicit ReceiptColumns(int width);

    int width() const { return m_width; }

    // Broken at spaces where it can be, inside a word where it cannot; never an empty list.
    QStringList wrapped(const QString &text) const;
    QString cut(const QString &text) const;

    // The right text ends at the last column, on the first line; the left text wraps in the
    // columns left of it, with at least one space between. A right text too wide to leave
    // room goes on a line of its own under the left.
    QStringList leftRight(const QString &left, const QString &right) const;
    // The same on one line: the left text is cut where it would run into the right.
    QString leftRightCut(const QString &left, const QString &right) const;

    QString rule(QChar dash = QLatin1Char('-')) const;
    QStringList centred(const QString &text) const; // no spaces after the text

private:
    int m_width;
};
