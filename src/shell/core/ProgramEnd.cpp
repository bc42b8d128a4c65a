#include "ProgramEnd.h"

#include <QCoreApplication>

namespace ProgramEnd {
namespace {
std::function<void(int)> &handler()
{
    static std::function<void(int)> instance;
    return instance;
}
} // namespace

void request(int exitCode)
{
    if (handler()) {
        handler()(exitCode);
        return;
    }
    // exit() also ends every nested event loop, so a modal box cannot keep the program alive.
    QCoreApplication::exit(exitCode);
}

void setHandler(std::function<void(int)> newHandler)
{
    handler() = std::move(newHandler);
}

} // namespace ProgramEnd
