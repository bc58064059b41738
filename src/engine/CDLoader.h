// Loads game files by disc name. The file table stands in for the disc.
#pragma once

#include <pc/CdFileTable.h>
#include <EASTL/functional.h>
#include <EASTL/span.h>

#include <cstddef>
#include <string>

class CDLoader {
public:
    // Reads the disc layout, then calls the continuation.
    void loadLayout(eastl::function<void()>& continuation);
    const std::string& hostPath(const char* discName) const { return files.hostPath(discName); }
    void readFile(const char* discName, size_t nameLength,
                  const eastl::function<void(eastl::span<const unsigned char>&&)>& callback) const;

    CdFileTable files;
};
