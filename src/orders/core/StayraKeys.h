#pragma once

#include "SettingKey.h"

// The hotel link: the connection text of the hotel's database, where the counter looks up the
// guest staying in a room. The section is written DataBase, the same section as Database since
// section names match without regard to case; the spelling shows in the cashier's messages.
namespace StayraKeys {
inline constexpr SettingKey Dsn{"DataBase", "StayraDSN"};
} // namespace StayraKeys
