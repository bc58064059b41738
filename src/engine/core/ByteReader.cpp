/*
 * Builds and throws the DataError messages for ByteReader; each one starts with the source name,
 * and truncation messages add the section, requested size, offset and bytes left.
 */
#include "ByteReader.h"

#include <fmt/format.h>

void ByteReader::fail(std::string_view what) const { throw DataError(fmt::format("{}: {}", source, what)); }

void ByteReader::failTruncated(uint64_t count) const {
    fail(fmt::format("truncated in {}: {} bytes needed at offset {}, {} left", section, count, position,
                     remaining()));
}

void ByteReader::needRecords(uint64_t count, size_t recordSize) const {
    // Compared by division so that absurd counts cannot overflow.
    if (recordSize != 0 && count > remaining() / recordSize) {
        fail(fmt::format("truncated in {}: {} records of {} bytes at offset {}, {} bytes left", section, count,
                         recordSize, position, remaining()));
    }
}

uint32_t ByteReader::nonNegativeCount(int32_t count, const char* what) const {
    // For example, -1 throws "negative count -1 of <what>"; zero and positive counts come back
    // unchanged.
    if (count < 0) fail(fmt::format("negative count {} of {}", count, what));
    return uint32_t(count);
}
