/*
 * eastl::hash_map, and unordered_map as another name for it, are std::unordered_map whose nodes
 * come from std_allocator, so from the program's hooks.
 */
#pragma once
#include <EASTL/allocator.h>
#include <functional>
#include <unordered_map>

namespace eastl {
template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
using hash_map = std::unordered_map<K, V, Hash, Eq, std_allocator<std::pair<const K, V>>>;
template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
using unordered_map = hash_map<K, V, Hash, Eq>;
}  // namespace eastl
