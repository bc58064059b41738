#pragma once
#include <span>

namespace eastl {
using std::dynamic_extent;
using std::span;
}  // namespace eastl
