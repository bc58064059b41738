/*
 * eastl::vector is std::vector allocating through the program's new[] hooks.
 */
#pragma once
#include <EASTL/allocator.h>
#include <vector>

namespace eastl {
template <class T>
using vector = std::vector<T, std_allocator<T>>;
}
