#pragma once

// One key of orvan.ini: its section and its name. Every key the program reads or writes is
// named once, in the header of its section (SystemKeys.h, DatabaseKeys.h, ...), so that a
// misspelt key cannot quietly read as empty.
struct SettingKey
{
    const char *section;
    const char *name;
};
