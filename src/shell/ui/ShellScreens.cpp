#include "ShellScreens.h"

#include "AboutBox.h"
#include "AppState.h"
#include "BackupScreen.h"
#include "ColourOptionsScreen.h"
#include "ScreenRegistry.h"
#include "Sql.h"
#include "SystemParametersScreen.h"

namespace ShellScreens {

void registerAll()
{
    ScreenRegistry &registry = ScreenRegistry::instance();
    // Colour options and the About box keep their own looks; system parameters wear the skin.
    registry.add(QStringLiteral("frmColor"), {[] { return new ColourOptionsScreen; }, false, false});
    registry.add(QStringLiteral("frmSyspara"),
                 {[] { return new SystemParametersScreen; }, false, true});
    registry.add(QStringLiteral("frmAbout"), {[] { return new AboutBox; }, false, false});
    // The backups of the signed-in company's data file.
    registry.add(QStringLiteral("frmBackup"),
                 {[] {
                      return new BackupScreen(Sql::filePath(AppState::instance().DataConnection));
                  },
                  false,
                  true});
}

} // namespace ShellScreens
