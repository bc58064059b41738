// WAV sound files: the chunk walk, the format fields and the data size.
#include <pc/Audio/WavReader.h>

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WavData wav;
    if (WavReader::parse(std::span<const uint8_t>(data, size), "fuzz.wav", wav)) {
        // What the sound buffer hands to OpenAL must lie inside the file.
        if (wav.dataSize < 0 || size_t(wav.dataSize) != wav.samples.size() || wav.samples.size() > size)
            __builtin_trap();
    }
    return 0;
}
