#include <pc/gl/ShaderIncludes.h>
#include <pc/gl/ShaderProgram.h>

#include "GlTestContext.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

void writeFile(const std::filesystem::path& path, const std::string& text) { writeTextFile(path, text); }

}  // namespace

TEST(ShaderIncludes, IncludesResolveAgainstTheIncludingFilesFolder) {
    const auto dir = makeTempDir("shader-includes");
    writeFile(dir / "main.frag", "#include \"lib/a.glsl\"\nvoid main() {}\n");
    writeFile(dir / "lib/a.glsl", "#include \"b.glsl\"\nfloat a() { return b(); }\n");
    writeFile(dir / "lib/b.glsl", "float b() { return 1.0; }\n");
    // A b.glsl beside main.frag must not be the one picked up.
    writeFile(dir / "b.glsl", "WRONG FILE\n");

    const ShaderSourceText source = resolveShaderIncludes(dir / "main.frag");
    EXPECT_EQ(source.text.find("WRONG"), std::string::npos);
    EXPECT_LT(source.text.find("float b()"), source.text.find("float a()"));
    EXPECT_LT(source.text.find("float a()"), source.text.find("void main()"));
    ASSERT_EQ(source.files.size(), 3u);
    EXPECT_EQ(source.files[2], dir / "lib/b.glsl");
    // Line markers carry numbers only: GLSL 3.30 rejects file names there.
    EXPECT_NE(source.text.find("#line 2 0\n"), std::string::npos);
    EXPECT_EQ(source.text.find("#line 1 \""), std::string::npos);
}

TEST(ShaderIncludes, MissingIncludeAndCycleAreClearErrors) {
    const auto dir = makeTempDir("shader-include-errors");
    writeFile(dir / "missing.frag", "void f() {}\n#include \"nope.glsl\"\n");
    EXPECT_EQ(errorOf([&] { resolveShaderIncludes(dir / "missing.frag"); }),
              "Shader include " + (dir / "nope.glsl").string() + " not found (included from " +
                  (dir / "missing.frag").string() + ":2)");

    writeFile(dir / "x.glsl", "#include \"y.glsl\"\n");
    writeFile(dir / "y.glsl", "#include \"x.glsl\"\n");
    EXPECT_NE(errorOf([&] { resolveShaderIncludes(dir / "x.glsl"); }).find("Shader include cycle"), std::string::npos);
}

TEST(ShaderProgram, TextStartsWithTheVersionLineEvenWhenEmpty) {
    const auto dir = makeTempDir("shader-version");
    writeFile(dir / "empty.vert", "");
    EXPECT_EQ(shaderSourceForCompiler(dir / "empty.vert").rfind("#version 330 core\n", 0), 0u);
}

TEST(ShaderProgram, ProjectShadersCompileAndLink) {
    GlTestContext gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    const auto shaders = sourceDir() / "shaders";
    EXPECT_NE(linkProgram(shaders / "fullscreen_tri.vert", shaders / "postfx.frag"), 0u);
    EXPECT_NE(linkProgram(shaders / "fullscreen_tri.vert", shaders / "crt.frag"), 0u);
    EXPECT_NE(linkProgram(shaders / "fullscreen_tri.vert", ""), 0u);
}

TEST(ShaderProgram, MissingFileThrowsAndCompileErrorGivesZero) {
    GlTestContext gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    const auto dir = makeTempDir("shader-bad");
    EXPECT_EQ(errorOf([&] { compileShader(dir / "none.vert", GL_VERTEX_SHADER); }),
              "Shader file " + (dir / "none.vert").string() + " doesn't exist");
    writeFile(dir / "bad.frag", "void main() { this is not glsl }\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(compileShader(dir / "bad.frag", GL_FRAGMENT_SHADER), 0u);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Failed to compile shader \"" + (dir / "bad.frag").string() + "\": ", 0), 0u) << out;
}
