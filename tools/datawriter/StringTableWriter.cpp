/*
 * Writes a string table: a magic word and record count, then for each string its 32-bit id, a
 * 16-bit byte length and the bytes with no terminator.
 */
#include "DataWriter.h"

#include <stdexcept>

namespace datawriter {

WrittenFile writeStringTable(const StringTableDesc& table) {
    ByteWriter out;
    out.mark("header");
    out.u32(0x66544445);  // "EDTf"
    out.u32(uint32_t(table.strings.size()));
    out.mark("records");
    for (const StringDesc& s : table.strings) {
        // The length is checked first because it is stored in 16 bits.
        if (s.text.size() > 0xFFFF) throw std::invalid_argument("string longer than 65535 bytes");
        out.u32(s.id);
        out.u16(uint16_t(s.text.size()));
        out.bytes(s.text.data(), s.text.size());
    }
    return out.finish();
}

}  // namespace datawriter
