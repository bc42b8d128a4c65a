#pragma once

class QWidget;

// Brings a screen that wants the whole main window (the report window, the designer) to the
// front, filling the main window's area. It is not maximised: a maximised child window makes
// every child window the user goes back to jump to maximised as well. Outside a main window the
// screen is shown maximised.
void fillMainArea(QWidget *screen);
