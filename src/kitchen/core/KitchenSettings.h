#pragma once

// The kitchen's switches in orvan.ini (KitchenKeys), read where they are used.
namespace KitchenSettings {

bool sendOnUpdate();
void setSendOnUpdate(bool on);

} // namespace KitchenSettings
