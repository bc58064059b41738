// The bindings file (assets/input_bindings.json) read over the game's pad
// actions, as at start-up.
#include "JsonFuzzFile.h"

#include <pc/input/ActionMapping.h>
#include <pc/input/DefaultBindings.h>

#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path path = writeFuzzInput("bindings", data, size);
    ActionMapping mapping;
    registerPadActions(mapping);
    try {
        mapping.loadBindings(path);
    } catch (const std::exception&) {
    }
    return 0;
}
