#pragma once
#include <memory>

namespace eastl {
using std::make_shared;
using std::make_unique;
using std::shared_ptr;
using std::unique_ptr;
}  // namespace eastl
