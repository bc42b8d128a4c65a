#include "EscPosDecoder.h"

#include "CodePageText.h"

namespace {

constexpr char LineFeed = 0x0A;
constexpr char Dle = 0x10;
constexpr char Esc = 0x1B;
constexpr char Gs = 0x1D;

class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
        : m_bytes(bytes)
    {}

    EscPosDecoder::Result run()
    {
        while (m_error.isEmpty() && m_at < m_bytes.size())
            step();
        if (m_error.isEmpty() && m_pending)
            fail(QStringLiteral("text \"%1\" is not ended by a line feed").arg(m_line.text));
        m_result.error = m_error;
        return m_result;
    }

private:
    void fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("at byte %1: %2").arg(m_at).arg(why);
    }

    // The next byte as a command's argument, or -1 (and a failure) when the bytes end first.
    int argument()
    {
        if (m_at >= m_bytes.size()) {
            fail(QStringLiteral("a command is cut short"));
            return -1;
        }
        return static_cast<unsigned char>(m_bytes.at(m_at++));
    }

    void atLineStart(const QString &command)
    {
        if (m_pending)
            fail(QStringLiteral("%1 in the middle of the line \"%2\"").arg(command, m_line.text));
    }

    void endLine()
    {
        if (!m_pending) { // a blank line: the marks in force all the same
            m_line.bold = m_bold;
            m_line.doubleHeight = m_doubleHeight;
            m_line.alignment = m_alignment;
        }
        m_result.lines << m_line;
        m_result.events << QStringLiteral("line");
        m_line = EscPosDecoder::Line();
        m_pending = false;
    }

    void step()
    {
        const char byte = m_bytes.at(m_at++);
        if (byte == LineFeed)
            return endLine();
        if (byte == Esc)
            return escape();
        if (byte == Gs)
            return group();
        if (byte == Dle)
            return realTime();
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x20 || value == 0x7F)
            return fail(QStringLiteral("control byte 0x%1").arg(value, 2, 16, QLatin1Char('0')));
        if (value >= 0x80 && m_codeTable < 0)
            return fail(QStringLiteral("byte 0x%1 before a code page is chosen").arg(value, 0, 16));
        if (!m_pending) {
            m_line.bold = m_bold;
            m_line.doubleHeight = m_doubleHeight;
            m_line.alignment = m_alignment;
            m_pending = true;
        }
        m_line.text += CodePageText::decode(byte);
    }

    void mark(bool &state, bool value, const char *name)
    {
        if (m_pending && state != value)
            fail(QStringLiteral("%1 changed in the middle of a line").arg(QLatin1String(name)));
        state = value;
    }

    void escape()
    {
        const int command = argument();
        switch (command) {
        case '@':
            atLineStart(QStringLiteral("initialize"));
            m_bold = m_doubleHeight = false;
            m_alignment = QLatin1Char('L');
            m_codeTable = -1; // back to the printer's own page
            m_result.events << QStringLiteral("initialize");
            return;
        case 't': {
            const int table = argument();
            if (table != CodePageText::Pc858Table)
                return fail(QStringLiteral("code page %1 is not PC858").arg(table));
            m_codeTable = table;
            m_result.events << QStringLiteral("code page %1").arg(table);
            return;
        }
        case 'E': {
            const int on = argument();
            if (on != 0 && on != 1)
                return fail(QStringLiteral("ESC E %1").arg(on));
            return mark(m_bold, on == 1, "bold");
        }
        case 'a': {
            const int alignment = argument();
            if (alignment < 0 || alignment > 2)
                return fail(QStringLiteral("ESC a %1").arg(alignment));
            atLineStart(QStringLiteral("alignment"));
            m_alignment = QLatin1Char("LCR"[alignment]);
            return;
        }
        case 'd': {
            const int lines = argument();
            if (m_pending)
                endLine(); // ESC d prints what waits, then feeds
            m_result.events << QStringLiteral("feed %1").arg(lines);
            return;
        }
        case 'p': {
            const int pin = argument();
            const int on = argument();
            const int off = argument();
            if (pin != 0 && pin != 1)
                return fail(QStringLiteral("drawer pin %1").arg(pin));
            m_result.events << QStringLiteral("drawer pin %1 %2/%3 ms")
                                   .arg(pin == 0 ? 2 : 5)
                                   .arg(on * 2)
                                   .arg(off * 2);
            return;
        }
        default:
            return fail(QStringLiteral("unknown command ESC 0x%1").arg(command, 2, 16));
        }
    }

    void group()
    {
        const int command = argument();
        if (command == '!') {
            const int size = argument();
            if (size != 0x00 && size != 0x01)
                return fail(QStringLiteral("character size 0x%1").arg(size, 2, 16));
            return mark(m_doubleHeight, size == 0x01, "double height");
        }
        if (command == 'V') {
            const int mode = argument();
            if (mode != 0 && mode != 1)
                return fail(QStringLiteral("cut mode %1").arg(mode));
            atLineStart(QStringLiteral("cut"));
            m_result.events << (mode == 0 ? QStringLiteral("cut") : QStringLiteral("partial cut"));
            return;
        }
        fail(QStringLiteral("unknown command GS 0x%1").arg(command, 2, 16));
    }

    void realTime()
    {
        const int command = argument();
        const int which = argument();
        if (command != 0x04 || which < 1 || which > 4)
            return fail(QStringLiteral("unknown command DLE 0x%1").arg(command, 2, 16));
        m_result.events << QStringLiteral("status %1").arg(which);
    }

    const QByteArray &m_bytes;
    qsizetype m_at = 0;
    QString m_error;
    EscPosDecoder::Result m_result;
    EscPosDecoder::Line m_line;
    bool m_pending = false;
    bool m_bold = false;
    bool m_doubleHeight = false;
    QChar m_alignment = QLatin1Char('L');
    int m_codeTable = -1;
};

} // namespace

QStringList EscPosDecoder::Result::texts() const
{
    QStringList all;
    for (const Line &line : lines)
        all << line.text;
    return all;
}

EscPosDecoder::Result EscPosDecoder::decode(const QByteArray &bytes)
{
    return Reader(bytes).run();
}
