#include "EscPosEncoder.h"

namespace {

constexpr int Esc = 0x1B;
constexpr int Gs = 0x1D;
constexpr int LineFeed = 0x0A;

} // namespace

EscPosEncoder &EscPosEncoder::command(std::initializer_list<int> bytes)
{
    for (const int byte : bytes)
        m_bytes += char(byte);
    return *this;
}

EscPosEncoder &EscPosEncoder::initialize(int codeTable)
{
    return command({Esc, '@', Esc, 't', qBound(0, codeTable, 255)});
}

EscPosEncoder &EscPosEncoder::line(const QString &text)
{
    m_bytes += CodePageText::encode(text);
    m_bytes += char(LineFeed);
    return *this;
}

EscPosEncoder &EscPosEncoder::lines(const QStringList &texts)
{
    for (const QString &text : texts)
        line(text);
    return *this;
}

EscPosEncoder &EscPosEncoder::bold(bool on)
{
    return command({Esc, 'E', on ? 1 : 0});
}

EscPosEncoder &EscPosEncoder::doubleHeight(bool on)
{
    // GS ! keeps width and height apart (low nibble: height), where ESC ! would reset bold.
    return command({Gs, '!', on ? 0x01 : 0x00});
}

EscPosEncoder &EscPosEncoder::align(Alignment alignment)
{
    return command({Esc, 'a', int(alignment)});
}

EscPosEncoder &EscPosEncoder::feed(int lines)
{
    return command({Esc, 'd', qBound(0, lines, 255)});
}

EscPosEncoder &EscPosEncoder::cut(Cut cut)
{
    return command({Gs, 'V', int(cut)});
}

EscPosEncoder &EscPosEncoder::drawerPulse(DrawerPin pin)
{
    // The times are in units of 2 ms.
    return command({Esc, 'p', int(pin), 25, 250});
}
