// One parsed JSON file, remembering where it came from and whether the file
// could be opened at all; callers report an unopened file in their own words.
#pragma once

#include "JsonValue.h"

#include <filesystem>

class JsonDocument {
public:
    JsonDocument() = default;
    explicit JsonDocument(nlohmann::json&& value) : rootValue(std::move(value)) { value = nullptr; }

    // Never throws for a missing file (opened() is false then); a syntax
    // error throws std::runtime_error naming the file, the line and the column.
    static JsonDocument load(const std::filesystem::path& path);

    JsonValue root() const { return JsonValue(&rootValue, path.string()); }
    bool opened() const { return isOpened; }
    const std::filesystem::path& getPath() const { return path; }

private:
    nlohmann::json rootValue;
    std::filesystem::path path;
    bool isOpened = true;
};
