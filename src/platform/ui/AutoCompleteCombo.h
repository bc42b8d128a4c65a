#pragma once

class QComboBox;

// Type-ahead on an editable drop-down box whose list holds the allowed texts: the text up to the
// caret is matched without regard to case against the list, in list order; the first entry that
// matches becomes the box's text with the caret left where it was, and a character that makes
// the prefix match nothing is taken out again. So a prefix that matches no entry cannot be typed.
// Call it on every change of the box's text; the changes it makes itself do not call it again.
void AutoCompleteCombo(QComboBox *box);
