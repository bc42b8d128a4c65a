#pragma once

// One key of orvan.ini: its section and its name. Every key the program reads or writes is
// named once, in a keys header that lives with the feature owning it (SystemKeys.h here,
// PrinterKeys.h with the page engine, TallyKeys.h with the exports, ...), so that a misspelt key
// cannot quietly read as empty.
struct SettingKey
{
    const char *section;
    const char *name;
};
