#pragma once
#include <array>

namespace eastl {
using std::array;
}
