/*
 * Parses a magic word, a u32 count, then records of a u32 id, a u16 length and that many bytes of
 * text. Records are collected in a local list and merged into stringTable only after the last one
 * reads, so a throw midway changes nothing.
 */
#include "StringTable.h"

#include <fmt/format.h>

#include <cstdio>
#include <utility>

eastl::map<uint32_t, eastl::string> stringTable;

void readStringTable(ByteReader& reader) {
    reader.section = "string table header";
    const uint32_t magic = reader.u32();
    if (magic != kStringTableMagic) {
        std::printf("Not a EDT file, got magic: 0x%08X\n", magic);
        reader.fail(fmt::format("Not a EDT file, got magic: 0x{:08X}", magic));
    }
    const uint32_t count = reader.u32();
    std::printf("Num strings: %d\n", int(count));

    reader.section = "string records";
    // Six bytes is the smallest record, one with empty text, so this bounds the count before
    // reserve; longer texts that run past the end are caught by take.
    constexpr size_t kRecordHeader = 6;  // id and length
    reader.needRecords(count, kRecordHeader);
    eastl::vector<std::pair<uint32_t, eastl::string>> records;
    records.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = reader.u32();
        const uint16_t length = reader.u16();
        const auto text = reader.take(length);
        records.emplace_back(id, eastl::string(reinterpret_cast<const char*>(text.data()), text.size()));
    }
    // emplace leaves an id that is already present with its old text.
    for (auto& [id, text] : records) stringTable.emplace(id, std::move(text));
}

const eastl::string& getString(StringHash id) {
    static const eastl::string missing("<NULL>");
    auto it = stringTable.find(id.hash);
    return it == stringTable.end() ? missing : it->second;
}
