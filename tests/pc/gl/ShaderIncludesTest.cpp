/*
 * Checks how shader files on disk become GL programs. resolveShaderIncludes splices #include files
 * into one text, and shaderSourceForCompiler puts the version line first. compileShader and
 * linkProgram turn files into GL objects and report failures as exceptions naming the file. Each
 * test writes its own files into a fresh folder from makeTempDir and reads any failure as message
 * text through errorOf. Only the compile and link tests create a GlTestContext, because those
 * calls need a current GL context.
 */
#include <pc/gl/ShaderIncludes.h>
#include <pc/gl/ShaderProgram.h>

#include "GlTestContext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// Every test writes through this one name. The lib/ paths are passed without creating the folder
// first.
void writeFile(const std::filesystem::path& path, const std::string& text) { writeTextFile(path, text); }

}  // namespace

// The include chain main.frag → lib/a.glsl → b.glsl shows that a nested include is looked up
// beside the file that names it, not beside the top file.
TEST(ShaderIncludes, IncludesResolveAgainstTheIncludingFilesFolder) {
    const auto dir = makeTempDir("shader-includes");
    writeFile(dir / "main.frag", "#include \"lib/a.glsl\"\nvoid main() {}\n");
    writeFile(dir / "lib/a.glsl", "#include \"b.glsl\"\nfloat a() { return b(); }\n");
    writeFile(dir / "lib/b.glsl", "float b() { return 1.0; }\n");
    // A b.glsl beside main.frag must not be the one picked up.
    writeFile(dir / "b.glsl", "WRONG FILE\n");

    // The result carries the spliced text and, in files, every path that was read, in the order
    // each was reached.
    const ShaderSourceText source = resolveShaderIncludes(dir / "main.frag");
    EXPECT_EQ(source.text.find("WRONG"), std::string::npos);
    // Each included body is placed where its #include stood, so the deepest file comes first: b()
    // before a() before main().
    EXPECT_LT(source.text.find("float b()"), source.text.find("float a()"));
    EXPECT_LT(source.text.find("float a()"), source.text.find("void main()"));
    ASSERT_EQ(source.files.size(), 3u);
    // main.frag is files[0] and lib/a.glsl is files[1], so lib/b.glsl is files[2]; a #line marker
    // refers to a file by this index.
    EXPECT_EQ(source.files[2], dir / "lib/b.glsl");
    // Line markers carry numbers only: GLSL 3.30 rejects file names there.
    EXPECT_NE(source.text.find("#line 2 0\n"), std::string::npos);
    EXPECT_EQ(source.text.find("#line 1 \""), std::string::npos);
}

TEST(ShaderIncludes, MissingIncludeAndCycleAreClearErrors) {
    const auto dir = makeTempDir("shader-include-errors");
    writeFile(dir / "missing.frag", "void f() {}\n#include \"nope.glsl\"\n");
    // The missing path is resolved against the including file's folder. The location after it is
    // the 1-based line of the #include, here 2.
    EXPECT_EQ(errorOf([&] { resolveShaderIncludes(dir / "missing.frag"); }),
              "Shader include " + (dir / "nope.glsl").string() + " not found (included from " +
                  (dir / "missing.frag").string() + ":2)");

    writeFile(dir / "x.glsl", "#include \"y.glsl\"\n");
    writeFile(dir / "y.glsl", "#include \"x.glsl\"\n");
    // x.glsl and y.glsl include each other. Only the start of the message is pinned, so the rest
    // of the wording may vary.
    EXPECT_NE(errorOf([&] { resolveShaderIncludes(dir / "x.glsl"); }).find("Shader include cycle"), std::string::npos);
}

TEST(ShaderProgram, TextStartsWithTheVersionLineEvenWhenEmpty) {
    const auto dir = makeTempDir("shader-version");
    writeFile(dir / "empty.vert", "");
    // rfind(text, 0) == 0 is a starts-with test: an empty file still yields text beginning with
    // the version line.
    EXPECT_EQ(shaderSourceForCompiler(dir / "empty.vert").rfind("#version 330 core\n", 0), 0u);
}

TEST(ShaderProgram, ProjectShadersCompileAndLink) {
    GlTestContext gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    const auto shaders = sourceDir() / "shaders";
    EXPECT_NE(linkProgram(shaders / "fullscreen_tri.vert", shaders / "postfx.frag"), 0u);
    EXPECT_NE(linkProgram(shaders / "fullscreen_tri.vert", shaders / "crt.frag"), 0u);
    // An empty fragment path still has to give a nonzero program, here one built from the vertex
    // shader alone.
    EXPECT_NE(linkProgram(shaders / "fullscreen_tri.vert", ""), 0u);
}

TEST(ShaderProgram, MissingOrUncompilableShadersThrowNamingTheFileAndTheLog) {
    GlTestContext gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    const auto dir = makeTempDir("shader-bad");
    const auto shaders = sourceDir() / "shaders";
    // A missing file fails before any GL call, with this exact message.
    EXPECT_EQ(errorOf([&] { compileShader(dir / "none.vert", GL_VERTEX_SHADER); }),
              "Shader file " + (dir / "none.vert").string() + " doesn't exist");

    std::ifstream whole(shaders / "postfx.frag");
    const std::string good((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // Half of a real shader is used as text that cuts a function off mid-way; the size check keeps
    // that half from being trivially short.
    ASSERT_GT(good.size(), 40u);
    struct Case {
        const char* what;
        std::string text;
        // The start of the error; the rest is the driver's own log.
        const char* error;
    } cases[] = {
        {"not GLSL", "void main() { this is not glsl }\n", "Failed to compile shader \""},
        {"cut half-way", good.substr(0, good.size() / 2), "Failed to compile shader \""},
        {"empty", "", "Failed to compile shader \""},
    };
    for (const Case& c : cases) {
        const auto file = dir / (std::string(c.what) + ".frag");
        writeFile(file, c.text);
        const std::string error = errorOf([&] { linkProgram(shaders / "fullscreen_tri.vert", file); });
        // Only the message prefix is fixed; what follows comes from the driver.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << c.what << ": " << error;
        // Something of the log follows the name.
        EXPECT_GT(error.size(), error.find(file.string()) + file.string().size() + 3) << c.what << ": " << error;
    }
}

// Shaders that each compile but do not link together (a program needs a main)
// end the process with status 1, the linker's log on standard output.
TEST(ShaderProgramDeathTest, ShadersThatDoNotLinkEndTheProcessWithTheLinkersLog) {
    // The threadsafe style runs the child in a freshly started test binary, so the GL context
    // below is created inside that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto dir = makeTempDir("shader-link");
    const auto fragment = dir / "without main.frag";
    writeFile(fragment, "float unused() { return 1.0; }\n");
    const auto vertex = sourceDir() / "shaders" / "fullscreen_tri.vert";
    // The death test reads what the child writes to standard error: the
    // child's standard output goes there and its own standard error nowhere,
    // so only what was printed on standard output is matched.
    const auto onlyStandardOutput = [] {
        // Buffered output is flushed first so nothing written earlier is sent to a stream after it
        // has been redirected.
        std::fflush(stdout);
        std::fflush(stderr);
        // The saved copy keeps the pipe the death test reads. Standard error is then sent to
        // /dev/null, and standard output is pointed at the saved pipe.
        const int captured = dup(STDERR_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDERR_FILENO);
        dup2(captured, STDOUT_FILENO);
    };
    // Exit code 2 means no context and 3 means linkProgram returned, so only status 1 passes. The
    // size matcher requires at least one character of log between the prefix and the final
    // newline.
    EXPECT_EXIT(
        {
            GlTestContext gl;
            if (!gl.ok()) std::_Exit(2);
            onlyStandardOutput();
            linkProgram(vertex, fragment);
            std::_Exit(3);
        },
        testing::ExitedWithCode(1),
        testing::AllOf(testing::StartsWith("Shader linking failed: "), testing::EndsWith("\n"),
                       testing::SizeIs(testing::Gt(std::string("Shader linking failed: \n").size()))));
}
