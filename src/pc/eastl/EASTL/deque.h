/*
 * eastl::deque is std::deque allocating through the program's new[] hooks.
 */
#pragma once
#include <EASTL/allocator.h>
#include <deque>

namespace eastl {
template <class T>
using deque = std::deque<T, std_allocator<T>>;
}
