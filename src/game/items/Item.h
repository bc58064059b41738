// The collectable effects the player can own and equip.
#pragma once

#include <cstdint>

namespace KV {

enum class Item : int32_t {
    Instructions = 0,
    HatAndScarf = 1,
    YukiOnna = 2,
    // Equipped whenever no other effect is.
    Chair = 3,
};

}  // namespace KV
