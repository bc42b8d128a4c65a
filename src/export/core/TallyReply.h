#pragma once

#include "TallyPost.h"

#include <QByteArray>

// Reads Tally's answer to an import: the first CREATED, ALTERED, ERRORS and LINEERROR elements
// anywhere in it. Only an answer that is XML and carries the three counters as whole numbers,
// with no errors, is an acceptance.
namespace TallyReply {
TallyPost read(const QByteArray &reply);
}
