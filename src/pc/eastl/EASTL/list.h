/*
 * eastl::list is std::list allocating through the program's new[] hooks.
 */
#pragma once
#include <EASTL/allocator.h>
#include <list>

namespace eastl {
template <class T>
using list = std::list<T, std_allocator<T>>;
}
