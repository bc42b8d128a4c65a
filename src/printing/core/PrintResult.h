#pragma once

#include <QString>

#include <chrono>

// What became of bytes sent to a receipt or kitchen printer. A printer that is off, unplugged
// or out of paper is an everyday event at a counter, not an exception: the caller keeps the
// ticket pending and shows the message, which names the printer and what to do.
struct PrintResult
{
    bool ok = false;
    QString message; // on success, empty or a warning worth showing ("paper is running low")

    static PrintResult success(const QString &note = QString()) { return {true, note}; }
    static PrintResult failure(const QString &message) { return {false, message}; }
};

// How long a sender waits before it gives up on a printer. Senders run off the GUI thread, but a
// ticket that never returns would still hold up every ticket behind it.
struct PrinterTimeouts
{
    std::chrono::milliseconds connect{3000};
    std::chrono::milliseconds write{10000}; // for the whole job, not each piece of it
    // For the printer's answer about its paper; zero asks nothing. Many printers never answer.
    std::chrono::milliseconds status{500};
};
