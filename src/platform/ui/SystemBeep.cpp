#include "SystemBeep.h"

#include <QApplication>

namespace SystemBeep {
namespace {
int sounded = 0;
}

void sound()
{
    ++sounded;
    QApplication::beep();
}

int count()
{
    return sounded;
}

} // namespace SystemBeep
