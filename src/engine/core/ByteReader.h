// The reading position over one game file's bytes. Every read is checked
// against the end of the data, and every count against the bytes left, so a
// truncated or corrupted file is rejected with an error that names the file
// instead of being read past its end.
#pragma once

#include <EASTL/span.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "game files are little-endian and read in place");

// A game file that breaks its format; the message starts with the file's name.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ByteReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    // The file's name, first in every error.
    const char* source = "";
    // What is being read, for truncation errors ("static objects").
    const char* section = "";

    ByteReader() = default;
    ByteReader(const uint8_t* bytes, size_t count, const char* sourceName)
        : data(bytes), size(count), source(sourceName ? sourceName : "") {}
    ByteReader(eastl::span<const unsigned char> bytes, const char* sourceName)
        : ByteReader(bytes.data(), bytes.size(), sourceName) {}

    size_t remaining() const { return size - position; }
    bool atEnd() const { return position == size; }

    // Throws DataError "<source>: <what>".
    [[noreturn]] void fail(std::string_view what) const;

    // Throws unless `count` more bytes are there.
    void need(size_t count) const {
        if (count > remaining()) failTruncated(count);
    }
    // Throws unless `count` records of at least `recordSize` bytes can follow.
    void needRecords(uint64_t count, size_t recordSize) const;

    template <class T>
    T read() {
        static_assert(std::is_trivially_copyable_v<T>);
        need(sizeof(T));
        T value;
        std::memcpy(&value, data + position, sizeof(T));
        position += sizeof(T);
        return value;
    }
    uint8_t u8() { return read<uint8_t>(); }
    uint16_t u16() { return read<uint16_t>(); }
    uint32_t u32() { return read<uint32_t>(); }
    int8_t i8() { return read<int8_t>(); }
    int16_t i16() { return read<int16_t>(); }
    int32_t i32() { return read<int32_t>(); }

    // Copies `count` records of trivially copyable T laid out as in the file.
    template <class T>
    void readArray(T* out, size_t count) {
        static_assert(std::is_trivially_copyable_v<T>);
        needRecords(count, sizeof(T));
        if (count) std::memcpy(static_cast<void*>(out), data + position, count * sizeof(T));
        position += count * sizeof(T);
    }
    // Fills `out` with `count` records laid out as in the file; the count is
    // checked before anything is allocated.
    template <class Vector>
    void readVector(Vector& out, size_t count) {
        needRecords(count, sizeof(typename Vector::value_type));
        out.resize(count);
        readArray(out.data(), count);
    }
    // The next `count` bytes, in place.
    eastl::span<const uint8_t> take(size_t count) {
        need(count);
        eastl::span<const uint8_t> bytes(data + position, count);
        position += count;
        return bytes;
    }
    void skip(size_t count) {
        need(count);
        position += count;
    }
    // A count that cannot be negative; negative ones are rejected.
    uint32_t nonNegativeCount(int32_t count, const char* what) const;

private:
    [[noreturn]] void failTruncated(uint64_t count) const;
};
