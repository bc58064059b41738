#include <engine/core/StringTable.h>

#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader reader(data, size, "fuzz.edt");
    try {
        readStringTable(reader);
    } catch (const std::exception&) {
    }
    // The table only grows; keep runs independent of each other.
    stringTable.clear();
    return 0;
}
