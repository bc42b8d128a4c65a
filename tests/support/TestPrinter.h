#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <memory>

class QThread;

// A receipt printer on a free port of 127.0.0.1 for the tests of the senders, which block: it
// runs its own thread, so a test sends from its own thread and then looks at what arrived. It
// records every byte it reads and can misbehave as real printers do: read nothing (a jam),
// hang up after some bytes, read one byte a millisecond, or answer the paper status request
// with "paper out", "paper low" or any bytes a test gives (a printer that answers nonsense).
// Its receive buffer is kept small, so a sender meets a stalled printer after a few kilobytes
// rather than megabytes. Every accessor may be called from any thread.
class TestPrinter
{
public:
    enum class Mode {
        Record,   // reads everything, answers nothing
        Stall,    // accepts the connection and never reads
        Drop,     // closes the connection once dropAfter bytes are read
        Slow,     // reads one byte every millisecond
        PaperOut, // reads everything and answers DLE EOT 4 with paper end
        PaperLow, // the same, with paper near its end
        Answer,   // the same, with the bytes given to the constructor below
    };

    explicit TestPrinter(Mode mode = Mode::Record, qsizetype dropAfter = 0);
    // Reads everything and answers DLE EOT 4 with statusAnswer.
    explicit TestPrinter(const QByteArray &statusAnswer);
    ~TestPrinter();

    QString address() const; // "127.0.0.1:port"

    QByteArray received() const;
    int connections() const;
    int closedConnections() const;

    // False when the time runs out first.
    bool waitForReceived(qsizetype bytes, int milliseconds = 5000) const;
    bool waitForClosed(int connections = 1, int milliseconds = 5000) const;

    // An address where nothing listens: connecting is refused.
    static QString closedAddress();

private:
    friend class TestPrinterThread;

    // Called on the printer's thread.
    void accepted();
    void read(const QByteArray &bytes);
    void closed();

    std::unique_ptr<QThread> m_thread;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    mutable QWaitCondition m_changed;
    QByteArray m_received;
    int m_connections = 0;
    int m_closed = 0;
};
