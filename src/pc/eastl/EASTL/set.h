/*
 * eastl::set is std::set allocating through the program's new[] hooks.
 */
#pragma once
#include <EASTL/allocator.h>
#include <functional>
#include <set>

namespace eastl {
template <class K, class Compare = std::less<K>>
using set = std::set<K, Compare, std_allocator<K>>;
}
