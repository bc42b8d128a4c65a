#include "FormRights.h"

#include "AppState.h"

#include <QWidget>

void ApplyFormRights(QWidget *screen)
{
    ApplyFormRights(screen, AppState::instance().UserRights);
}

void ApplyFormRights(QWidget *screen, const QString &userRights)
{
    if (HasRight(userRights, QStringLiteral(" SU")))
        return;
    const auto disable = [screen](const char *name) {
        if (auto *command = screen->findChild<QWidget *>(QLatin1String(name)))
            command->setEnabled(false);
    };
    if (!HasRight(userRights, QStringLiteral(" 01")))
        disable("cmdAdd");
    if (!HasRight(userRights, QStringLiteral(" 02")))
        disable("cmdEdit");
    if (!HasRight(userRights, QStringLiteral(" 03"))) {
        disable("cmdDelete");
        if (screen->windowTitle() == QLatin1String("Bill Correction"))
            disable("cmdDelRow");
    }
    if (!HasRight(userRights, QStringLiteral(" 04")))
        disable("cmdRefresh");
    if (!HasRight(userRights, QStringLiteral(" 05")))
        disable("cmdSearch");
}
