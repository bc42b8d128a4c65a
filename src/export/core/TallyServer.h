#pragma once

#include <QString>
#include <QUrl>

// Where Tally listens and how long a post waits for its answer: the Tally section of orvan.ini,
// read at each use.
struct TallyServer
{
    static constexpr int DefaultTimeLimitSeconds = 15;

    QString address = QStringLiteral("127.0.0.1:9000"); // host:port, or an http:// address
    int timeLimitMs = DefaultTimeLimitSeconds * 1000;

    static TallyServer fromSettings();

    // The root path of the server; a bare host listens on port 9000.
    QUrl url() const;
    // "host:port", for messages.
    QString where() const;
};
