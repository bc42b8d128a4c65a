#pragma once

// The question every delete command asks first; true only for Yes.
bool ConfirmDelete();
