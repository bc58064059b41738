#include "JsonDocument.h"

#include <fmt/format.h>

#include <fstream>
#include <stdexcept>

JsonDocument JsonDocument::load(const std::filesystem::path& path) {
    JsonDocument doc;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        doc.isOpened = false;
        return doc;
    }
    // Stream extraction stops after the first complete value; trailing text
    // is never looked at.
    try {
        in >> doc.rootValue;
    } catch (const std::exception& e) {
        // The library's message holds the line and column (or the number too
        // large for a double), and the stream's a read error such as a
        // folder's; neither names the file.
        throw std::runtime_error(fmt::format("{}: {}", path.string(), e.what()));
    }
    doc.path = path;
    return doc;
}
