/*
 * eastl::map and multimap are the standard ordered maps, with their nodes allocated through
 * std_allocator and the program's hooks.
 */
#pragma once
#include <EASTL/allocator.h>
#include <functional>
#include <map>

namespace eastl {
template <class K, class V, class Compare = std::less<K>>
using map = std::map<K, V, Compare, std_allocator<std::pair<const K, V>>>;
template <class K, class V, class Compare = std::less<K>>
using multimap = std::multimap<K, V, Compare, std_allocator<std::pair<const K, V>>>;
}  // namespace eastl
