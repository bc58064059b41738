#include <GlTestContext.h>
#include <pc/gl/GlHandle.h>

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// glIsTexture answers true only for a name that was bound once.
GlTexture boundTexture() {
    GlTexture texture = GlTexture::generate();
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

TEST(GlHandle, ANameIsDeletedOnceWhenItsLastOwnerGoes) {
    GlTestContext context;
    ASSERT_TRUE(context.ok()) << context.error();
    GLuint name = 0;
    {
        GlTexture first = boundTexture();
        name = first;
        ASSERT_TRUE(glIsTexture(name));
        GlTexture second = std::move(first);
        EXPECT_EQ(first.get(), 0u);
        EXPECT_EQ(second.get(), name);
        EXPECT_TRUE(glIsTexture(name)) << "moving does not delete";
    }
    EXPECT_FALSE(glIsTexture(name));

    // Taking another name deletes the one held before.
    GlTexture held = boundTexture();
    const GLuint old = held;
    held = boundTexture();
    EXPECT_FALSE(glIsTexture(old));
    EXPECT_TRUE(glIsTexture(held));
}

TEST(GlHandle, ANameOfAContextNoLongerCurrentIsLeftAlone) {
    GlTestContext first;
    ASSERT_TRUE(first.ok()) << first.error();
    GlTexture fromFirst = boundTexture();
    GlTestContext second;  // now current
    ASSERT_TRUE(second.ok()) << second.error();
    // Each context hands out names of its own: the second's run up to the
    // number the first gave.
    std::vector<GlTexture> passed;
    GlTexture fromSecond = boundTexture();
    while (fromSecond.get() < fromFirst.get() && passed.size() < 64) {
        passed.push_back(std::move(fromSecond));
        fromSecond = boundTexture();
    }
    ASSERT_EQ(fromSecond.get(), fromFirst.get()) << "the second context gave no texture of the first's number";
    fromFirst.reset();
    EXPECT_TRUE(glIsTexture(fromSecond)) << "the second context's texture of the same number was deleted";
}

}  // namespace
