// Appends little-endian values to a file being written, and remembers where
// each section of it starts so tests can cut and patch files at those places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace datawriter {

struct Section {
    std::string name;
    size_t offset = 0;
};

// A written file: its bytes and where its sections start, in file order.
struct WrittenFile {
    std::vector<uint8_t> bytes;
    std::vector<Section> sections;

    // The offset of the first section with this name; throws when there is none.
    size_t offsetOf(std::string_view name) const {
        for (const Section& s : sections)
            if (s.name == name) return s.offset;
        throw std::out_of_range("no section " + std::string(name));
    }
};

class ByteWriter {
public:
    void mark(std::string name) { file.sections.push_back({std::move(name), file.bytes.size()}); }

    template <class T>
    void put(T value) {
        static_assert(std::is_integral_v<T>);
        for (size_t i = 0; i < sizeof(T); ++i) file.bytes.push_back(uint8_t(uint64_t(value) >> (8 * i)));
    }
    void u8(uint8_t v) { put(v); }
    void u16(uint16_t v) { put(v); }
    void u32(uint32_t v) { put(v); }
    void i8(int8_t v) { put(v); }
    void i16(int16_t v) { put(v); }
    void i32(int32_t v) { put(v); }
    void bytes(const void* data, size_t count) {
        const auto* p = static_cast<const uint8_t*>(data);
        file.bytes.insert(file.bytes.end(), p, p + count);
    }
    // A name or text preceded by its length in one byte.
    void shortString(std::string_view text) {
        if (text.size() > 255) throw std::invalid_argument("text longer than 255 bytes: " + std::string(text));
        u8(uint8_t(text.size()));
        bytes(text.data(), text.size());
    }
    size_t size() const { return file.bytes.size(); }

    WrittenFile finish() { return std::move(file); }

private:
    WrittenFile file;
};

}  // namespace datawriter
