/*
 * Implements the vorbisfile I/O callbacks over an ifstream. The callbacks keep their own
 * readPosition and fileSize instead of relying on the stream's position. Each read first seeks to
 * readPosition, so seek and tell only move or report that counter. There is no close callback, so
 * the file's owner closes it.
 */
#include "MusicStream.h"

#include <cstdio>
#include <cstring>
#include <iostream>

size_t MusicStream::read(void* destination, size_t elementSize, size_t elementCount, void* data) {
    auto& s = *static_cast<MusicStream*>(data);
    // If the file has been closed, read reopens it by path before reading.
    if (!s.file.is_open()) {
        s.file.open(s.path, std::ios::binary);
        if (!s.file.is_open()) {
            std::cerr << "Error: Could not re-open streaming file " << s.path << std::endl;
            return 0;
        }
    }
    int64_t length = int64_t(elementSize) * int64_t(elementCount);
    // The length is clamped to the bytes left in the file. For example, with fileSize 1000 and
    // readPosition 900, a request for 4096 bytes reads 100.
    if (length > int64_t(s.fileSize) - s.readPosition) length = int64_t(s.fileSize) - s.readPosition;
    // Returning 0 tells the decoder it has reached the end of the file.
    if (length <= 0) return 0;

    s.file.clear();
    s.file.seekg(s.readPosition);
    s.file.read(static_cast<char*>(destination), std::streamsize(length));
    // The fail bit together with eof is just a short read at the end; fail without eof is a real
    // error.
    if (s.file.fail() && !s.file.eof()) {
        std::cerr << "Error: ogg stream has fail bit set " << s.path << std::endl;
        s.file.clear();
        return 0;
    }
    // Only a read that hit the end of the file gets here with fewer bytes;
    // what it delivered is what counts.
    const auto got = int64_t(s.file.gcount());
    s.file.clear();
    s.readPosition += int32_t(got);
    return size_t(got);
}

int MusicStream::seek(void* data, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<MusicStream*>(data);
    int64_t target = 0;
    switch (whence) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = int64_t(s.readPosition) + offset; break;
    case SEEK_END: target = int64_t(s.fileSize) - offset; break;
    default: return -1;
    }
    // A target outside 0..fileSize pins readPosition to the nearer end and reports failure with
    // -1.
    if (target < 0) {
        s.readPosition = 0;
        return -1;
    }
    if (target > s.fileSize) {
        s.readPosition = s.fileSize;
        return -1;
    }
    s.readPosition = int32_t(target);
    return 0;
}

long MusicStream::tell(void* data) { return static_cast<MusicStream*>(data)->readPosition; }

ov_callbacks MusicStream::callbacks() {
    ov_callbacks c{};
    c.read_func = &MusicStream::read;
    c.seek_func = &MusicStream::seek;
    c.close_func = nullptr;
    c.tell_func = &MusicStream::tell;
    return c;
}
