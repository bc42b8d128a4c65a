#pragma once

// Puts the shell's own screens into the registry: colour options (frmColor), system
// parameters (frmSyspara), the About box (frmAbout) and the backups (frmBackup).
namespace ShellScreens {
void registerAll();
}
