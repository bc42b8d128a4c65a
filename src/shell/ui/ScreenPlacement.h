#pragma once

class QWidget;

// Small screens (colour options, system parameters, about) sit at the top of the main
// window's work area, centred across its width. Does nothing outside a child window.
void placeAtTopCentre(QWidget *screen);
