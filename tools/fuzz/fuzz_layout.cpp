// The disc layout (assets/cdlayout.json) as the file table reads it.
#include "JsonFuzzFile.h"

#include <pc/files/CdFileTable.h>

#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path path = writeFuzzInput("layout", data, size);
    CdFileTable table;
    try {
        table.loadLayout(path);
        for (const auto& [name, hostPath] : table.entries()) CdFileTable::rewriteHostPath(hostPath);
    } catch (const std::exception&) {
    }
    return 0;
}
