#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The one source of "now" for the whole program, so that tests can stand on a fixed moment.
namespace Clock {
QDateTime now();
QDate today();
QTime time();

void setFixed(const QDateTime &moment);
void clearFixed();
} // namespace Clock
