#pragma once
#include <functional>

namespace eastl {
using std::equal_to;
using std::function;
using std::greater;
using std::hash;
using std::less;
using std::reference_wrapper;
}  // namespace eastl
