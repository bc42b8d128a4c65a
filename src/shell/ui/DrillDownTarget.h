#pragma once

#include <QObject>

// A screen a report drills into that can move to another row while it stays open: a second
// drill-down then shows what was asked for rather than leaving the screen where it was.
class DrillDownTarget
{
public:
    virtual ~DrillDownTarget() = default;

    // Shows the row of code, or tells the user why not now (an edit under way).
    virtual void showDrillDown(qint64 code) = 0;
};

// Found on a screen with qobject_cast, which holds across the program's libraries.
Q_DECLARE_INTERFACE(DrillDownTarget, "Orvan.DrillDownTarget")
