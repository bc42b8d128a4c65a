#pragma once

class QWidget;

// Dresses one screen with the current skin: the window gets the skin's style sheet and
// background, and each ordinary control by its kind the skin's text and background colours
// (a push button only its background). Labels are dressed themselves: no copies are laid over
// them. Menus, status bars, the MDI area and controls marked with setKeepOwnColours() are left
// alone, as is any kind not listed.
void ApplyColours(QWidget *screen);

// For a control whose colours are part of its meaning (the banner's title, a red heading).
void setKeepOwnColours(QWidget *control);
