#pragma once

#include <QString>

#include <optional>

// A receipt or kitchen printer as the user names it in the settings: "192.168.1.50:9100" or
// "kitchen-printer" (port 9100, the raw port every network receipt printer listens on),
// "[fe80::1]:9100", a device file such as "/dev/usb/lp0", or "cups:Kitchen" for a raw CUPS
// queue. Parsing once, with a refusal that says what is wrong, keeps the senders free of
// guessing; a queue name is held to letters, digits, '-', '_' and '.' because it is handed to
// the lp command. A path that is there must be a character device (DevicePrinterLink::refusal):
// a slip appended to a file or written over a disk is lost work, or lost data.
class PrinterAddress
{
public:
    enum class Kind { Network, Device, CupsQueue };
    static constexpr quint16 DefaultPort = 9100;

    // Surrounding spaces are ignored. On refusal, refusal (when given) says why and what to
    // type instead.
    static std::optional<PrinterAddress> parse(const QString &text, QString *refusal = nullptr);

    Kind kind() const { return m_kind; }
    QString host() const { return m_kind == Kind::Network ? m_name : QString(); }
    quint16 port() const { return m_port; }
    QString devicePath() const { return m_kind == Kind::Device ? m_name : QString(); }
    QString queue() const { return m_kind == Kind::CupsQueue ? m_name : QString(); }

    // The canonical text, which parses back to the same address: the port always given, an
    // IPv6 host in brackets, "cups:" in small letters.
    QString toString() const;

    bool operator==(const PrinterAddress &other) const = default;

private:
    PrinterAddress(Kind kind, const QString &name, quint16 port = 0);

    Kind m_kind;
    QString m_name; // the host, the device file's path or the queue
    quint16 m_port;
};
