#pragma once

// Puts every report of the catalogue in the screen registry under its form name, each shown
// by the one request screen.
namespace ReportScreens {
void registerAll();
}
