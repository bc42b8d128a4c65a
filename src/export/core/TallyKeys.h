#pragma once

#include "SettingKey.h"

// Section Tally: where the accounting server listens and how long a post waits for its answer.
namespace TallyKeys {
inline constexpr SettingKey Server{"Tally", "Server"};       // host:port, 127.0.0.1:9000 when empty
inline constexpr SettingKey TimeLimit{"Tally", "TimeLimit"}; // seconds, 15 when empty or 0
} // namespace TallyKeys
