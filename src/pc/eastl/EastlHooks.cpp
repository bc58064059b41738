// The functions EASTL requires every program to supply.
#include <EASTL/allocator.h>
#include <EASTL/string.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

int Vsnprintf8(char* destination, size_t capacity, const char* format, va_list arguments) {
    return std::vsnprintf(destination, capacity, format, arguments);
}

namespace {

std::string narrowFormat(const char16_t* format) {
    std::string out;
    for (; *format; ++format) {
        const char16_t c = *format;
        // Formats are ASCII in practice; anything else cannot be a conversion
        // character, so it is carried through as UTF-8.
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string widenUtf8(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp = c;
        size_t len = 1;
        if (c >= 0xF0 && i + 3 < text.size()) {
            cp = ((c & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) | (text[i + 3] & 0x3Fu);
            len = 4;
        } else if (c >= 0xE0 && i + 2 < text.size()) {
            cp = ((c & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
            len = 3;
        } else if (c >= 0xC0 && i + 1 < text.size()) {
            cp = ((c & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
            len = 2;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

}  // namespace

// wchar_t is 32 bits on Linux, so vswprintf cannot read a 16-bit format. The
// format is narrowed, formatted with vsnprintf and widened back; the result is
// the number of 16-bit units the full text needs, as vsnprintf counts bytes.
int Vsnprintf16(char16_t* destination, size_t capacity, const char16_t* format, va_list arguments) {
    const std::string narrow = narrowFormat(format);
    va_list probe;
    va_copy(probe, arguments);
    const int needed = std::vsnprintf(nullptr, 0, narrow.c_str(), probe);
    va_end(probe);
    if (needed < 0) return needed;
    std::string text(size_t(needed) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), narrow.c_str(), arguments);
    text.resize(size_t(needed));
    const std::u16string wide = widenUtf8(text);
    if (capacity > 0 && destination) {
        const size_t n = std::min(wide.size(), capacity - 1);
        std::char_traits<char16_t>::copy(destination, wide.data(), n);
        destination[n] = u'\0';
    }
    return int(wide.size());
}

void* operator new[](size_t size, const char*, int, unsigned, const char*, int) { return new char[size]; }

void* operator new[](size_t size, size_t, size_t, const char*, int, unsigned, const char*, int) {
    // Plain new[] memory meets every alignment the layer asks of this hook
    // (over-aligned types do not come here; see std_allocator).
    return new char[size];
}

void eastlAssertionFailed(void*, const char* expression) {
    std::fprintf(stderr, "EASTL Assertion Failed: %s\n", expression);
    std::fflush(stderr);
    std::abort();
}
