/*
 * Runs a fake receipt printer on a loopback port from a thread of its own, while the test's thread
 * blocks in a sender and then checks what arrived. TestPrinterThread owns a QTcpServer and every
 * accepted socket on its own event loop, and the mode picks how each connection is read and
 * answered. The thread reports through accepted, read and closed, which update the counters under
 * the mutex and wake the condition that waitForReceived and waitForClosed sleep on. The
 * constructor returns only once the server is listening, so address is usable at once.
 */
#include "TestPrinter.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>

namespace {

// The status request is matched anywhere in what a connection has sent since its last answer.
const QByteArray PaperStatusRequest("\x10\x04\x04", 3);
// The fixed bits 0x12, with paper end (0x60) or paper near its end (0x0C).
constexpr char PaperEndStatus = 0x72;
constexpr char PaperLowStatus = 0x1E;

} // namespace

// Owns the listening socket and every connection, all on its own event loop.
class TestPrinterThread : public QThread
{
public:
    // PaperOut and PaperLow fix their one-byte answer here, so the answer argument matters only in
    // the other modes; empty means no reply is ever written.
    TestPrinterThread(TestPrinter &printer,
                      TestPrinter::Mode mode,
                      qsizetype dropAfter,
                      const QByteArray &answer)
        : m_printer(printer)
        , m_mode(mode)
        , m_dropAfter(dropAfter)
        , m_answer(mode == TestPrinter::Mode::PaperOut   ? QByteArray(1, PaperEndStatus)
                   : mode == TestPrinter::Mode::PaperLow ? QByteArray(1, PaperLowStatus)
                                                         : answer)
    {}

    // Blocks until run has bound the server, so the port returned is already accepting connections
    // and m_port is set before it is read.
    quint16 startListening()
    {
        start();
        m_listening.acquire();
        return m_port;
    }

protected:
    void run() override
    {
        // The server and each socket it hands out live on this thread; when exec returns after
        // quit, the server goes out of scope.
        QTcpServer server;
        // Port 0 lets the system pick a free port, which serverPort then reports.
        if (!server.listen(QHostAddress::LocalHost, 0))
            qFatal("TestPrinter: cannot listen: %s", qPrintable(server.errorString()));
        // Connections take their receive buffer from the listening socket.
        const int small = 4096;
        ::setsockopt(int(server.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        // The server is the context object, so the lambda runs on this thread; the loop drains
        // every connection pending at each signal.
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                serve(socket);
        });
        m_port = server.serverPort();
        m_listening.release();
        exec();
    }

private:
    void serve(QTcpSocket *socket)
    {
        // Counted before the mode is looked at, so a Stall connection counts too.
        m_printer.accepted();
        // Qt would otherwise read all the kernel has into memory, and the sender would never
        // see a printer that does not read.
        if (m_mode == TestPrinter::Mode::Stall || m_mode == TestPrinter::Mode::Slow)
            socket->setReadBufferSize(1);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            m_printer.closed();
            socket->deleteLater();
        });
        switch (m_mode) {
        case TestPrinter::Mode::Stall:
            return;
        case TestPrinter::Mode::Slow: {
            // Parented to the socket, the timer dies with it; a tick that finds nothing reads an
            // empty array, which read ignores.
            auto *timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [this, socket] {
                m_printer.read(socket->read(1));
            });
            timer->start(1);
            return;
        }
        default:
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                readAvailable(socket);
            });
        }
    }

    void readAvailable(QTcpSocket *socket)
    {
        QByteArray bytes = socket->readAll();
        if (m_mode == TestPrinter::Mode::Drop) {
            // With dropAfter 10, 6 bytes already read and 8 arriving, room is 4: four bytes are
            // kept, the total reaches 10 and the connection is aborted, the other four never
            // recorded.
            const qsizetype room = m_dropAfter - m_read.value(socket);
            bytes = bytes.left(room);
            m_read[socket] += bytes.size();
            m_printer.read(bytes);
            if (m_read.value(socket) >= m_dropAfter) {
                // Hung up with the job half read, as a printer switched off halfway; whatever the
                // sender sends after that is answered with a reset.
                m_read.remove(socket);
                // The disconnected handler is removed first so the abort cannot count the close a
                // second time; it is counted once just below.
                QObject::disconnect(socket, &QTcpSocket::disconnected, nullptr, nullptr);
                socket->abort();
                m_printer.closed();
                socket->deleteLater();
            }
            return;
        }
        m_printer.read(bytes);
        // Record mode has an empty answer, so it never collects bytes here.
        if (!m_answer.isEmpty()) {
            // Collecting across reads finds a request split between two packets; the buffer is
            // cleared after each answer, so a later answer needs a new request.
            m_seen[socket] += bytes;
            if (m_seen[socket].contains(PaperStatusRequest)) {
                m_seen.remove(socket);
                socket->write(m_answer);
            }
        }
    }

    TestPrinter &m_printer;
    const TestPrinter::Mode m_mode;
    const qsizetype m_dropAfter;
    const QByteArray m_answer; // to the paper status request; empty: none
    QSemaphore m_listening;
    quint16 m_port = 0;
    // Bytes recorded so far per connection in Drop mode, removed when that connection is dropped.
    QHash<QTcpSocket *, qsizetype> m_read;
    QHash<QTcpSocket *, QByteArray> m_seen;
};

TestPrinter::TestPrinter(Mode mode, qsizetype dropAfter)
{
    auto thread = std::make_unique<TestPrinterThread>(*this, mode, dropAfter, QByteArray());
    m_port = thread->startListening();
    m_thread = std::move(thread);
}

TestPrinter::TestPrinter(const QByteArray &statusAnswer)
{
    auto thread = std::make_unique<TestPrinterThread>(*this, Mode::Answer, 0, statusAnswer);
    m_port = thread->startListening();
    m_thread = std::move(thread);
}

// The thread calls back into this object, so it must have left exec and finished before the
// members go.
TestPrinter::~TestPrinter()
{
    m_thread->quit();
    m_thread->wait();
}

QString TestPrinter::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QByteArray TestPrinter::received() const
{
    const QMutexLocker lock(&m_mutex);
    return m_received;
}

int TestPrinter::connections() const
{
    const QMutexLocker lock(&m_mutex);
    return m_connections;
}

int TestPrinter::closedConnections() const
{
    const QMutexLocker lock(&m_mutex);
    return m_closed;
}

// The deadline is shared by every wait, so spurious or unrelated wakes cannot stretch the total
// time; the count is checked again after each wake.
bool TestPrinter::waitForReceived(qsizetype bytes, int milliseconds) const
{
    const QDeadlineTimer deadline(milliseconds);
    QMutexLocker lock(&m_mutex);
    while (m_received.size() < bytes) {
        if (!m_changed.wait(&m_mutex, deadline))
            return false;
    }
    return true;
}

bool TestPrinter::waitForClosed(int connections, int milliseconds) const
{
    const QDeadlineTimer deadline(milliseconds);
    QMutexLocker lock(&m_mutex);
    while (m_closed < connections) {
        if (!m_changed.wait(&m_mutex, deadline))
            return false;
    }
    return true;
}

// Binds a free port and closes it again, so right afterwards nothing listens there and a
// connection is refused.
QString TestPrinter::closedAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

void TestPrinter::accepted()
{
    const QMutexLocker lock(&m_mutex);
    ++m_connections;
    m_changed.wakeAll();
}

void TestPrinter::read(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    const QMutexLocker lock(&m_mutex);
    m_received += bytes;
    m_changed.wakeAll();
}

void TestPrinter::closed()
{
    const QMutexLocker lock(&m_mutex);
    ++m_closed;
    m_changed.wakeAll();
}
