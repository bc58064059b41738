/*
 * Each step down from a JsonValue handle (by key, by index, or over items) yields a new handle
 * whose path extends the parent's with .key or [i], so an error can name its place in the file. A
 * null handle acts as an empty value: has is false, the item lists are empty, and getters fall
 * back to their default or throw. getString and getFloat fold library type errors into
 * runtime_error naming the key and path. The map builders, arrayItem and getStringArray let the
 * library's own errors through.
 */
#include "JsonValue.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

// Counts elements the way arrayItems lists them: size for arrays and objects, 0 for null, 1 for a
// scalar.
size_t elementCount(const nlohmann::json& v) {
    if (v.is_array() || v.is_object()) return v.size();
    if (v.is_null()) return 0;
    return 1;
}

// Paths read like "files[2].name": childPath("files[2]", "name") appends a dotted key, indexPath
// appends a bracketed position.
std::string childPath(const std::string& parent, const std::string& key) { return fmt::format("{}.{}", parent, key); }
std::string indexPath(const std::string& parent, size_t index) { return fmt::format("{}[{}]", parent, index); }

[[noreturn]] void throwMissing(const std::string& key, const std::string& path) {
    throw std::runtime_error(fmt::format(
        "can't get field '{}' from '{}': the key doesn't exist and no default value was provided", key, path));
}

// Returns null when the node is missing, is not an object, or lacks the key. A key asked of an
// array or scalar therefore reads as absent instead of raising a type error.
const nlohmann::json* member(const nlohmann::json* node, const std::string& key) {
    if (!node || !node->is_object()) return nullptr;
    auto it = node->find(key);
    return it == node->end() ? nullptr : &*it;
}

}  // namespace

bool JsonValue::has(const std::string& key) const { return member(node, key) != nullptr; }

JsonValue JsonValue::child(const std::string& key) const {
    if (const nlohmann::json* m = member(node, key)) return JsonValue(m, childPath(path, key));
    throw std::runtime_error(fmt::format("{} doesn't have a key {}", path, key));
}

std::vector<JsonValue> JsonValue::arrayItems() const {
    std::vector<JsonValue> items;
    if (!node) return items;
    if (node->is_array() || node->is_object()) {
        size_t i = 0;
        // Object values are listed in the library's key order and named by position, e.g. "x[1]",
        // not by their keys.
        for (const auto& element : *node) {
            items.emplace_back(&element, indexPath(path, i));
            ++i;
        }
    } else if (!node->is_null()) {
        // A scalar is listed as its own element 0, at path "p[0]".
        items.emplace_back(node, indexPath(path, 0));
    }
    return items;
}

JsonValue JsonValue::arrayItem(uint64_t index) const {
    // An index below the count passes here even for an object, or as 0 for a scalar, and reaches
    // operator[].
    const size_t count = node ? elementCount(*node) : 0;
    if (index >= count) throw std::runtime_error(fmt::format("Can't get {}-th value from {}: out of bounds", index, path));
    // operator[] with a number on anything but an array raises the library's
    // own type error, which is what a caller sees for an object or a scalar.
    const nlohmann::json& element = (*node)[size_t(index)];
    return JsonValue(&element, indexPath(path, size_t(index)));
}

std::unordered_map<std::string, JsonValue> JsonValue::objectItems() const {
    std::unordered_map<std::string, JsonValue> items;
    if (!node) return items;
    items.reserve(elementCount(*node));
    // The resulting map keeps no key order, unlike arrayItems.
    for (const auto& [key, value] : node->items()) items.emplace(key, JsonValue(&value, childPath(path, key)));
    return items;
}

std::unordered_map<std::string, std::string> JsonValue::objectStrings() const {
    std::unordered_map<std::string, std::string> items;
    if (!node) return items;
    items.reserve(elementCount(*node));
    // A value that is not a string raises the library's type error, unwrapped, unlike getString.
    for (const auto& [key, value] : node->items()) items.emplace(key, value.get<std::string>());
    return items;
}

std::unordered_map<std::string, int32_t> JsonValue::objectInts() const {
    std::unordered_map<std::string, int32_t> items;
    if (!node) return items;
    items.reserve(elementCount(*node));
    for (const auto& [key, value] : node->items()) {
        int32_t v;
        // Floats truncate toward zero (3.9 gives 3, -3.9 gives -3), and booleans give 1 or 0.
        // Integers keep their low 32 bits: 4294967297 gives 1 and -1 stays -1. Strings, null,
        // arrays and objects fall to the last branch.
        if (value.is_number_float()) {
            v = int32_t(int64_t(value.get<double>()));
        } else if (value.is_boolean()) {
            v = value.get<bool>() ? 1 : 0;
        } else if (value.is_number_unsigned()) {
            v = int32_t(uint32_t(value.get<uint64_t>()));
        } else if (value.is_number_integer()) {
            v = int32_t(uint32_t(uint64_t(value.get<int64_t>())));
        } else {
            v = value.get<int32_t>();  // raises the library's type error
        }
        items.emplace(key, v);
    }
    return items;
}

// A present key is converted, with library errors rewrapped. An absent key takes the default or
// throws. A key holding null counts as present, and converting it throws.
void JsonValue::getString(const std::string& key, std::string& out, const std::string* defaultValue) const {
    if (const nlohmann::json* m = member(node, key)) {
        try {
            out = m->get<std::string>();
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(fmt::format("can't get field '{}' from '{}': {}", key, path, e.what()));
        }
        return;
    }
    // Also reached when the handle is null or not an object.
    if (!defaultValue) throwMissing(key, path);
    out = *defaultValue;
}

void JsonValue::getFloat(const std::string& key, float& out, const float* defaultValue) const {
    if (const nlohmann::json* m = member(node, key)) {
        try {
            // Booleans and integers are accepted as numbers: true gives 1.0f. Integers beyond
            // float precision round, so 16777217 becomes 16777216.
            if (m->is_boolean()) {
                out = m->get<bool>() ? 1.0f : 0.0f;
            } else if (m->is_number_unsigned()) {
                out = float(m->get<uint64_t>());
            } else if (m->is_number_integer()) {
                out = float(m->get<int64_t>());
            } else {
                out = float(m->get<double>());
            }
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(fmt::format("can't get field '{}' from '{}': {}", key, path, e.what()));
        }
        return;
    }
    if (!defaultValue) throwMissing(key, path);
    out = *defaultValue;
}

// Built on arrayItems, so a lone string gives one entry and null gives none. A non-string element
// raises the library's type error.
std::vector<std::string> JsonValue::getStringArray() const {
    std::vector<std::string> out;
    for (const JsonValue& item : arrayItems()) out.push_back(item.node->get<std::string>());
    return out;
}
