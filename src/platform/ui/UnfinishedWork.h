#pragma once

#include <QString>

// A screen that holds work its closing would drop (an order open on the panel, a record being
// added or edited) says so here, so that the program asks before it ends and drops it.
class UnfinishedWork
{
public:
    virtual ~UnfinishedWork() = default;

    // What would be lost, in one line that names the screen; empty when nothing would be.
    virtual QString unfinishedWork() const = 0;
};
