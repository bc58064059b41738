/*
 * Maps each item to the string-table keys of its name and description and looks one up by a linear
 * scan of a fixed table; an item with no row gets a fixed placeholder.
 */
#include "ItemTexts.h"

#include <engine/core/StringHash.h>
#include <engine/core/StringTable.h>

namespace {

struct ItemTexts {
    KV::Item item;
    StringHash name;
    StringHash description;
};
constexpr ItemTexts kItemTexts[] = {
    {KV::Item::Instructions, "ITEM_NAME_INSTRUCTIONS", "ITEM_DESC_INSTRUCTIONS"},
    {KV::Item::HatAndScarf, "ITEM_NAME_HAT_AND_SCARF", "ITEM_DESC_HAT_AND_SCARF"},
    {KV::Item::YukiOnna, "ITEM_NAME_YUKI_ONNA", "ITEM_DESC_YUKI_ONNA"},
};
constexpr const char* kUnknownText = "???";

}  // namespace

eastl::string_view itemText(KV::Item item, bool description) {
    for (const ItemTexts& t : kItemTexts) {
        if (t.item != item) continue;
        // The view points into the string that getString returns, so it is valid only as long as
        // that string is.
        const eastl::string& s = getString(description ? t.description : t.name);
        return {s.data(), s.size()};
    }
    return kUnknownText;
}
