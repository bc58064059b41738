#pragma once
#include <algorithm>

namespace eastl {
using std::clamp;
using std::copy;
using std::fill;
using std::find;
using std::find_if;
using std::max;
using std::min;
using std::remove_if;
using std::sort;
using std::stable_sort;
}  // namespace eastl
