// A two-way table between names and numbers, used to write keys, gamepad
// buttons and gamepad axes by name in the bindings file.
#pragma once

#include <string>
#include <unordered_map>

class NameTable {
public:
    // In each direction the first insertion stays.
    void add(int value, const std::string& name);
    // Both throw std::runtime_error for an absent entry.
    int getValue(const std::string& name) const;
    const std::string& getString(int value) const;

    std::unordered_map<int, std::string> names;
    std::unordered_map<std::string, int> values;
};
