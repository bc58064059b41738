// A light handle on one value inside a JsonDocument, carrying the dotted path
// of where it sits so that every error names the exact place in the file.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class JsonValue {
public:
    JsonValue() = default;
    explicit JsonValue(const nlohmann::json* node, std::string path = {}) : node(node), path(std::move(path)) {}

    const nlohmann::json* getNode() const { return node; }
    const std::string& getPath() const { return path; }

    // Member of an object; throws "{} doesn't have a key {}" when absent.
    JsonValue child(const std::string& key) const;
    bool has(const std::string& key) const;

    // Elements one level down: array elements, object values in key order,
    // nothing for null, the value itself for a scalar.
    std::vector<JsonValue> arrayItems() const;
    JsonValue arrayItem(uint64_t index) const;
    std::unordered_map<std::string, JsonValue> objectItems() const;
    std::unordered_map<std::string, std::string> objectStrings() const;
    std::unordered_map<std::string, int32_t> objectInts() const;

    void getString(const std::string& key, std::string& out, const std::string* defaultValue = nullptr) const;
    void getFloat(const std::string& key, float& out, const float* defaultValue = nullptr) const;
    std::vector<std::string> getStringArray() const;

private:
    const nlohmann::json* node = nullptr;
    std::string path;
};
