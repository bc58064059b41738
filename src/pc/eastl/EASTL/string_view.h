/*
 * eastl string views are the standard string views.
 */
#pragma once
#include <string_view>

namespace eastl {
template <class T, class Traits = std::char_traits<T>>
using basic_string_view = std::basic_string_view<T, Traits>;
using string_view = std::string_view;
using u16string_view = std::u16string_view;
}  // namespace eastl
