#pragma once

class QWidget;

// Dresses one screen with the current skin: the window gets the skin's style sheet and
// background, and each ordinary control by its kind the skin's text and background colours
// (a push button only its background). Labels are dressed themselves: no copies are laid over
// them. Menus, status bars, the MDI area and controls marked with setKeepOwnColours() are left
// alone, as is any kind not listed.
void ApplyColours(QWidget *screen);

// Dresses again, with the skin as it is now, every screen under the window that ApplyColours
// dressed before: a skin changed while screens are open changes them whole, not only where the
// new style sheet reaches past their old colours.
void ApplyColoursAgain(QWidget *window);

// For a control whose colours are part of its meaning (the banner's title, a red heading).
void setKeepOwnColours(QWidget *control);
