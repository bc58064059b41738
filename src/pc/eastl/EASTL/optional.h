#pragma once
#include <optional>

namespace eastl {
using std::nullopt;
using std::optional;
}  // namespace eastl
