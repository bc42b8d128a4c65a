#pragma once

#include "TallyPost.h"
#include "TallyServer.h"

#include <QByteArray>
#include <QString>

// Sends one written message file to Tally: checks that it is XML, posts it to the server's root
// path as "text/xml" and waits for the answer (at most the server's time limit, with the
// user's input held back meanwhile, as the counter expects of a command), then reads it.
TallyPost PostXmlFile(const QString &path, const TallyServer &server = TallyServer::fromSettings());

namespace TallyPoster {
// Tally answers an import in a few hundred bytes; whatever sends far more is not Tally.
inline constexpr qint64 MaxAnswerBytes = 4 * 1024 * 1024;

// Why a message is not well-formed XML (the parser's words, with the line); empty when it is.
QString xmlError(const QByteArray &text);

// The HTTP exchange alone: the answer read, or why there is none. An answer longer than
// MaxAnswerBytes is not read past the limit and is refused.
TallyPost post(const QByteArray &body, const TallyServer &server);
} // namespace TallyPoster
