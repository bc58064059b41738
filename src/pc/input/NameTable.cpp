/*
 * Keeps a number-to-name and a name-to-number map, filled together by add; each lookup throws with
 * the missing key in its message.
 */
#include "NameTable.h"

#include <fmt/format.h>

#include <stdexcept>

void NameTable::add(int value, const std::string& name) {
    // For example, add(1, "A") then add(2, "A") keeps "A" mapped to 1 but still maps 2 to "A".
    names.try_emplace(value, name);
    values.try_emplace(name, value);
}

int NameTable::getValue(const std::string& name) const {
    const auto it = values.find(name);
    if (it == values.end()) throw std::runtime_error(fmt::format("value not found for string \"{}\"", name));
    return it->second;
}

const std::string& NameTable::getString(int value) const {
    const auto it = names.find(value);
    if (it == names.end()) throw std::runtime_error(fmt::format("string not found for value {}", value));
    return it->second;
}
