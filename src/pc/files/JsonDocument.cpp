#include "JsonDocument.h"

#include <fstream>

JsonDocument JsonDocument::load(const std::filesystem::path& path) {
    JsonDocument doc;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        doc.isOpened = false;
        return doc;
    }
    // Stream extraction stops after the first complete value; trailing text
    // is never looked at.
    in >> doc.rootValue;
    doc.path = path;
    return doc;
}
