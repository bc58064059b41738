// eastl::basic_string over std::basic_string, with EASTL's printf-style
// members; formatting goes through the program's Vsnprintf8/Vsnprintf16 hooks.
#pragma once

#include <EASTL/allocator.h>
#include <EASTL/string_view.h>
#include <cstdarg>
#include <functional>
#include <string>

// Like vsnprintf, each returns the full length the text needs in characters, or a negative value
// when formatting fails.
int Vsnprintf8(char* destination, size_t capacity, const char* format, va_list arguments);
int Vsnprintf16(char16_t* destination, size_t capacity, const char16_t* format, va_list arguments);

namespace eastl {

namespace detail {
// Overloads picked by character type let append_vsprintf stay one template for both char and
// char16_t strings.
inline int vsnprintfT(char* d, size_t n, const char* f, va_list a) { return Vsnprintf8(d, n, f, a); }
inline int vsnprintfT(char16_t* d, size_t n, const char16_t* f, va_list a) { return Vsnprintf16(d, n, f, a); }
}  // namespace detail

template <class T>
class basic_string : public std::basic_string<T, std::char_traits<T>, std_allocator<T>> {
    using base = std::basic_string<T, std::char_traits<T>, std_allocator<T>>;

public:
    using base::base;
    basic_string() = default;
    // Converting from the base type turns results of base operations such as substr back into
    // eastl strings.
    basic_string(const base& s) : base(s) {}
    basic_string(base&& s) : base(std::move(s)) {}
    // Data and size go together because a view need not end in a terminator.
    explicit basic_string(std::basic_string_view<T> v) : base(v.data(), v.size()) {}

    // Clearing first makes sprintf replace the contents rather than add to them.
    basic_string& sprintf(const T* format, ...) {
        va_list args;
        va_start(args, format);
        this->clear();
        append_vsprintf(format, args);
        va_end(args);
        return *this;
    }

    basic_string& append_sprintf(const T* format, ...) {
        va_list args;
        va_start(args, format);
        append_vsprintf(format, args);
        va_end(args);
        return *this;
    }

    // A first pass formats into a 128-unit stack buffer with a copy of the arguments, since a
    // va_list can be read only once. Longer text is formatted again in place with the original
    // list. For example, with start 10 and needed 200, the string grows to 211 so the terminator
    // fits, then shrinks to 210.
    basic_string& append_vsprintf(const T* format, va_list args) {
        const size_t start = this->size();
        va_list probe;
        va_copy(probe, args);
        T small[128];
        const int needed = detail::vsnprintfT(small, 128, format, probe);
        va_end(probe);
        // A formatting error leaves the string as it was.
        if (needed < 0) return *this;
        // Exactly 128 does not fit, since the terminator takes one unit.
        if (size_t(needed) < 128) {
            this->append(small, size_t(needed));
            return *this;
        }
        this->resize(start + size_t(needed) + 1);
        detail::vsnprintfT(this->data() + start, size_t(needed) + 1, format, args);
        this->resize(start + size_t(needed));
        return *this;
    }

    operator std::basic_string_view<T>() const noexcept { return {this->data(), this->size()}; }
};

using string = basic_string<char>;
using string16 = basic_string<char16_t>;

}  // namespace eastl

// Lets eastl strings key unordered containers, hashing the same as a view of the same characters.
template <class T>
struct std::hash<eastl::basic_string<T>> {
    size_t operator()(const eastl::basic_string<T>& s) const noexcept {
        return std::hash<std::basic_string_view<T>>()(std::basic_string_view<T>(s.data(), s.size()));
    }
};
