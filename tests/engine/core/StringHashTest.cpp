#include <engine/core/HashedString.h>
#include <engine/core/StringHash.h>

#include <gtest/gtest.h>

#include <string>

TEST(StringHash, KnownValues) {
    struct Case {
        std::string name;
        uint32_t hash;
    } cases[] = {
        {"", 5381u},
        {"Idle", 0x7C86CEE3u},
        {"MENU_QUIT", 0xEAB2DEBCu},
        {std::string(1, char(0xE9)), 177550u},  // bytes above 0x7F count as negative
    };
    for (const Case& c : cases) EXPECT_EQ(hashName(c.name), c.hash) << c.name;
    static_assert("Idle"_sh.hash == 0x7C86CEE3u, "literal names hash at compile time");
}

TEST(StringHash, RegistryKeepsFirstNameAndAnswersUnknown) {
    StringHash::registerName(StringHash(0x7C86CEE3u), "Idle");
    StringHash::registerName(StringHash(0x7C86CEE3u), "Other");
    EXPECT_STREQ(StringHash::nameOf(0x7C86CEE3u), "Idle");
    EXPECT_STREQ(StringHash::nameOf(0x12345678u), "???");
}

TEST(HashedString, HashesAllBytesButRegistersTextBeforeZero) {
    const char bytes[] = {'a', 'b', '\0', 'c'};
    HashedString s(bytes, sizeof bytes);
    EXPECT_EQ(s.id.hash, hashName(std::string_view(bytes, sizeof bytes)));
    // The id keeps only the hash; its text pointer stays null, and the name is found through the
    // registry.
    EXPECT_EQ(s.id.text, nullptr);
    EXPECT_STREQ(StringHash::nameOf(s.id.hash), "ab");

    HashedString empty("", 0);
    EXPECT_EQ(empty.id.hash, 5381u);
    EXPECT_STREQ(StringHash::nameOf(5381u), "");
}
