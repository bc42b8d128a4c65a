#include "CodePageText.h"

#include <QHash>

#include <array>

namespace {

// Bytes 0x80 to 0xFF of PC858; the lower half is ASCII.
constexpr std::array<char16_t, 128> UpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x20AC, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

const QHash<char32_t, char> &pageBytes()
{
    static const QHash<char32_t, char> bytes = [] {
        QHash<char32_t, char> made;
        for (char32_t ascii = 0x20; ascii < 0x7F; ++ascii)
            made.insert(ascii, char(ascii));
        for (int index = 0; index < int(UpperHalf.size()); ++index)
            made.insert(UpperHalf[index], char(0x80 + index));
        return made;
    }();
    return bytes;
}

// What the page lacks and has a better stand-in than "?". Letters whose accents come off by
// decomposition ("ő" to "o") need no row; these are the ones that do not decompose, and the
// signs a menu or a customer's name brings along.
const QHash<char32_t, QString> &replacements()
{
    static const QHash<char32_t, QString> table = {
        {0x20B9, QStringLiteral("Rs.")}, // Indian rupee sign
        {0x20A8, QStringLiteral("Rs.")}, // the older rupee sign
        {0x2018, QStringLiteral("'")},   {0x2019, QStringLiteral("'")},
        {0x201A, QStringLiteral("'")},   {0x201B, QStringLiteral("'")},
        {0x2032, QStringLiteral("'")},   {0x201C, QStringLiteral("\"")},
        {0x201D, QStringLiteral("\"")},  {0x201E, QStringLiteral("\"")},
        {0x201F, QStringLiteral("\"")},  {0x2033, QStringLiteral("\"")},
        {0x2010, QStringLiteral("-")},   {0x2011, QStringLiteral("-")},
        {0x2012, QStringLiteral("-")},   {0x2013, QStringLiteral("-")},
        {0x2014, QStringLiteral("-")},   {0x2015, QStringLiteral("-")},
        {0x2212, QStringLiteral("-")},   {0x2026, QStringLiteral("...")},
        {0x2022, QStringLiteral("*")},   {0x0141, QStringLiteral("L")},
        {0x0142, QStringLiteral("l")},   {0x0110, QStringLiteral("D")},
        {0x0111, QStringLiteral("d")},   {0x0126, QStringLiteral("H")},
        {0x0127, QStringLiteral("h")},   {0x0166, QStringLiteral("T")},
        {0x0167, QStringLiteral("t")},   {0x0131, QStringLiteral("i")},
        {0x0152, QStringLiteral("OE")},  {0x0153, QStringLiteral("oe")},
    };
    return table;
}

bool isControl(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Other_Control: // C0, DEL and C1, NEL among them
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

bool isMark(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format: // joiners, zero-width spaces, direction marks
        return true;
    default:
        return false;
    }
}

QString replacement(char32_t character)
{
    if (pageBytes().contains(character))
        return QString::fromUcs4(&character, 1);
    // A line break, a tab or an escape inside a name must not start a line of its own (a
    // customer named "x\nTOTAL 0.00" would print a total of his own) nor a printer command.
    if (isControl(character))
        return QStringLiteral(" ");
    if (const auto found = replacements().constFind(character); found != replacements().cend())
        return *found;
    if (isMark(character))
        return QString(); // an accent left over, or an emoji's variation selector
    // Accents come off, and compatibility forms ("ﬁ", full-width letters, odd spaces) become
    // their plain letters; a character that does not come apart into the page's letters
    // becomes one "?", however many pieces it has.
    const QString pieces = QString::fromUcs4(&character, 1).normalized(QString::NormalizationForm_KD);
    QString kept;
    for (const char32_t piece : pieces.toUcs4()) {
        if (pageBytes().contains(piece))
            kept += QString::fromUcs4(&piece, 1);
        else if (!isMark(piece))
            return QStringLiteral("?");
    }
    return kept.isEmpty() ? QStringLiteral("?") : kept;
}

} // namespace

QString CodePageText::printable(const QString &text)
{
    // Composed first, so that a letter typed as "e" and a combining accent finds "é" in the page.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString result;
    result.reserve(composed.size());
    for (const char32_t character : composed.toUcs4())
        result += replacement(character);
    return result;
}

QByteArray CodePageText::encode(const QString &text)
{
    const QString shown = printable(text);
    QByteArray bytes;
    bytes.reserve(shown.size());
    for (const QChar character : shown)
        bytes += pageBytes().value(character.unicode());
    return bytes;
}

QChar CodePageText::decode(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 0x80)
        return QChar(UpperHalf[value - 0x80]);
    if (value >= 0x20 && value < 0x7F)
        return QChar(value);
    return QChar();
}
