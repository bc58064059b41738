// The game's default number type, 20.12, over the console's fixed-point
// numbers.
#pragma once

#include <pc/math/FixedPoint.h>

#include <type_traits>

using Fixed = psyqo::FixedPoint<12, int, 4096>;
static_assert(sizeof(Fixed) == 4 && std::is_trivially_copyable_v<Fixed> && std::is_standard_layout_v<Fixed>);
