#include "ExternalPrograms.h"

#include <QProcess>
#include <QStandardPaths>

namespace ExternalPrograms {

bool startFirstAvailable(const QStringList &programs)
{
    for (const QString &program : programs) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty())
            return QProcess::startDetached(path, {});
    }
    return false;
}

bool startCalculator()
{
    return startFirstAvailable({QStringLiteral("gnome-calculator"),
                                QStringLiteral("kcalc"),
                                QStringLiteral("galculator"),
                                QStringLiteral("mate-calc"),
                                QStringLiteral("qalculate-gtk"),
                                QStringLiteral("xcalc")});
}

bool startSystemInformation()
{
    return startFirstAvailable({QStringLiteral("hardinfo"),
                                QStringLiteral("gnome-system-monitor"),
                                QStringLiteral("ksystemlog")});
}

} // namespace ExternalPrograms
