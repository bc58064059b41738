// Colours of texture descriptions: "#RRGGBB", the same with " blend" for a
// texel that blends where its polygon is drawn semi-transparent, and raw
// console words; anything else is refused.
#include <datawriter/DescriptionJson.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace datawriter;

namespace {

nlohmann::json texture(const nlohmann::json& colours) {
    return {{"bpp", 4}, {"id", 1}, {"width", 4}, {"height", 1}, {"cluts", {colours}}, {"texels", {{"fill", 1}}}};
}

TEST(TextureColours, BlendSetsTheConsolesMaskBitAndNothingElse) {
    const TimDesc d = timFromJson(texture({"#000000", "#E8F0F8", "#E8F0F8 blend", "#000000 blend", 0x1234}));
    ASSERT_EQ(d.cluts.size(), 1u);
    const std::vector<uint16_t>& c = d.cluts[0];
    EXPECT_EQ(c[0], 0) << "black is transparent";
    EXPECT_EQ(c[1], rgb15(0xE8, 0xF0, 0xF8));
    EXPECT_EQ(c[2], c[1] | 0x8000);
    EXPECT_EQ(c[3], 0x8000) << "a black that draws";
    EXPECT_EQ(c[4], 0x1234);
}

TEST(TextureColours, AMalformedColourIsRefused) {
    for (const char* bad : {"#E8F0F", "E8F0F8", "#E8F0FG", "#E8F0F8 blended", "#E8F0F8blend", " blend"})
        EXPECT_THROW(timFromJson(texture({bad})), std::invalid_argument) << bad;
}

}  // namespace
