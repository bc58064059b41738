// The texts that name and describe each effect: the item menu shows them and
// the get-item notice types the name out.
#pragma once

#include "Item.h"

#include <EASTL/string_view.h>

// The item's name or description from the string table; "???" for an item
// without texts (the chair).
eastl::string_view itemText(KV::Item item, bool description);
