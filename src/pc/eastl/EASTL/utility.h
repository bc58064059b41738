#pragma once
#include <utility>

namespace eastl {
using std::forward;
using std::make_pair;
using std::move;
using std::pair;
using std::swap;
}  // namespace eastl
