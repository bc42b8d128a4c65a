#include "ScreenSource.h"

namespace {
const ScreenSource *source = nullptr;
} // namespace

void ScreenSource::install(const ScreenSource *installedSource)
{
    source = installedSource;
}

const ScreenSource *ScreenSource::installed()
{
    return source;
}
