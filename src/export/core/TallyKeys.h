#pragma once

#include "SettingKey.h"

// Section Tally: where the accounting server listens, how long a post waits for its answer, and
// the ledgers of the program's own entries.
namespace TallyKeys {
inline constexpr SettingKey Server{"Tally", "Server"};       // host:port, 127.0.0.1:9000 when empty
inline constexpr SettingKey TimeLimit{"Tally", "TimeLimit"}; // seconds, 15 when empty or 0
// The ledgers of the add-on charge and of the round-off ("Service Charge", "Round Off" when
// empty); Export Parties sends them to Tally with the customers.
inline constexpr SettingKey AddOnLedger{"Tally", "AddOnLedger"};
inline constexpr SettingKey RoundOffLedger{"Tally", "RoundOffLedger"};
} // namespace TallyKeys
