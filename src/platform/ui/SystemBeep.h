#pragma once

// The system beep, counted so that a test can tell that it sounded.
namespace SystemBeep {
void sound();
int count();
} // namespace SystemBeep
