#include "StringHash.h"

#include "HashedString.h"

#include <EASTL/map.h>

namespace {
// Function-local so static initialisers can register names safely.
eastl::map<uint32_t, eastl::string>& registry() {
    static eastl::map<uint32_t, eastl::string> names;
    return names;
}
}  // namespace

void StringHash::registerName(StringHash id, const char* text) {
    auto& names = registry();
    if (names.find(id.hash) != names.end()) return;
    // A null text is stored as an empty string.
    names.emplace(id.hash, eastl::string(text ? text : ""));
}

const char* StringHash::nameOf(uint32_t hash) {
    const auto& names = registry();
    auto it = names.find(hash);
    return it == names.end() ? "???" : it->second.c_str();
}

HashedString::HashedString(const char* text, size_t length) : text(text, length) {
    id = StringHash(hashName(std::string_view(this->text.data(), this->text.size())));
    StringHash::registerName(id, this->text.c_str());
}
