// Font files. The last byte of an input chooses its shape: most inputs are
// given the font magic and a glyph count that matches the records they carry
// (or asks for one record more than they carry), so the fuzzer's time goes
// to the glyph records rather than to the two header checks; the rest are
// read exactly as they come.
#include <engine/draw2d/Font.h>

#include <cstdint>
#include <exception>
#include <vector>

namespace {

enum class Shape { AsGiven, Fitted, OneRecordShort, MagicOnly };

std::vector<uint8_t> shaped(const uint8_t* data, size_t size, Shape shape) {
    std::vector<uint8_t> bytes(data, data + size);
    if (shape == Shape::AsGiven || size < Font::kHeaderSize) return bytes;
    bytes[0] = uint8_t(Font::kMagic & 0xFF);
    bytes[1] = uint8_t(Font::kMagic >> 8);
    if (shape == Shape::MagicOnly) return bytes;
    size_t count = (size - Font::kHeaderSize) / Font::kRecordSize;
    if (shape == Shape::OneRecordShort) ++count;
    bytes[8] = uint8_t(count & 0xFF);
    bytes[9] = uint8_t(count >> 8);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Shape shape = size ? Shape(data[size - 1] & 3) : Shape::AsGiven;
    const std::vector<uint8_t> bytes = shaped(data, size, shape);
    ByteReader reader(bytes.data(), bytes.size(), "fuzz.fnt");
    try {
        Font font;
        font.read(reader);
    } catch (const std::exception&) {
    }
    return 0;
}
