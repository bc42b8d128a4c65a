#pragma once

// Fills the screen registry with every screen of the program, by form name.
namespace Screens {
void registerAll();
}
