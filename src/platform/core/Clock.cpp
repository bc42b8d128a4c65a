#include "Clock.h"

namespace {
QDateTime &fixedMoment()
{
    static QDateTime moment;
    return moment;
}
} // namespace

namespace Clock {

QDateTime now()
{
    return fixedMoment().isValid() ? fixedMoment() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

QTime time()
{
    return now().time();
}

void setFixed(const QDateTime &moment)
{
    fixedMoment() = moment;
}

void clearFixed()
{
    fixedMoment() = QDateTime();
}

} // namespace Clock
