/*
 * Test helpers: folder paths fixed at build time, fresh temporary folders, writing files, and
 * turning a thrown exception into its message.
 */
#include "TestFiles.h"

#include <fstream>
#include <unistd.h>

std::filesystem::path sourceDir() { return KORUM_SOURCE_DIR; }
std::filesystem::path binaryDir() { return KORUM_BINARY_DIR; }

std::filesystem::path makeTempDir(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("korum-test-" + std::to_string(::getpid())) / name;
    // Each process gets its own tree, named by its pid. Removing the folder first empties it when
    // a name is reused.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void writeTextFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}
