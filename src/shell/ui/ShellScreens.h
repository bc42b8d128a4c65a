#pragma once

// Puts the shell's own screens into the registry: colour options (frmColor), system
// parameters (frmSyspara) and the About box (frmAbout).
namespace ShellScreens {
void registerAll();
}
