#include "RawPrinter.h"

#include "CupsPrinterLink.h"
#include "DevicePrinterLink.h"
#include "TcpPrinterLink.h"

RawPrinter::RawPrinter(const PrinterAddress &address, const PrinterTimeouts &timeouts)
    : m_address(address)
    , m_timeouts(timeouts)
{}

PrintResult RawPrinter::send(const QByteArray &bytes) const
{
    switch (m_address.kind()) {
    case PrinterAddress::Kind::Network:
        return TcpPrinterLink::send(m_address, bytes, m_timeouts);
    case PrinterAddress::Kind::Device:
        return DevicePrinterLink::send(m_address, bytes, m_timeouts);
    case PrinterAddress::Kind::CupsQueue:
        return CupsPrinterLink::send(m_address, bytes, m_timeouts);
    }
    return PrintResult::failure(
        QStringLiteral("Printer %1 cannot be reached.").arg(m_address.toString()));
}
