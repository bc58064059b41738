// Names reduced to 32-bit djb2 hashes: tags, animation and state names, level
// and spawn names, text ids, resource names. Literal names hash at compile
// time; a debug registry maps hashes back to names for messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr uint32_t hashName(std::string_view name) {
    uint32_t h = 5381u;
    // Each byte is taken as a signed 8-bit value, as the data files were hashed.
    for (char c : name) h = h * 33u + uint32_t(int32_t(static_cast<signed char>(c)));
    return h;
}

struct StringHash {
    uint32_t hash = 0;
    const char* text = nullptr;

    constexpr StringHash() = default;
    constexpr explicit StringHash(uint32_t value) : hash(value) {}
    constexpr StringHash(const char* literal) : hash(hashName(literal)), text(literal) {}
    constexpr StringHash(std::string_view name, const char* keepText) : hash(hashName(name)), text(keepText) {}

    constexpr bool operator==(const StringHash& other) const { return hash == other.hash; }
    constexpr bool operator<(const StringHash& other) const { return hash < other.hash; }

    // The first text registered for a hash stays.
    static void registerName(StringHash id, const char* text);
    // The registered text, or "???".
    static const char* nameOf(uint32_t hash);
    // The text kept with this one, else the registered text.
    const char* name() const { return text ? text : nameOf(hash); }
};

constexpr StringHash operator""_sh(const char* text, size_t length) {
    return StringHash(std::string_view(text, length), text);
}

template <>
struct std::hash<StringHash> {
    size_t operator()(const StringHash& h) const noexcept { return h.hash; }
};
