// Files and folders for tests.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

// The repository's source folder and the build folder.
std::filesystem::path sourceDir();
std::filesystem::path binaryDir();

// A fresh, empty folder for one test's files.
std::filesystem::path makeTempDir(const std::string& name);

// Writes a file, creating its folders.
void writeTextFile(const std::filesystem::path& path, const std::string& text);

// Changes the working folder for its lifetime: the disc layout names host
// files relative to it.
struct WorkingFolder {
    explicit WorkingFolder(const std::filesystem::path& dir) : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~WorkingFolder() { std::filesystem::current_path(previous); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    std::filesystem::path previous;
};

// The message of the exception the call throws, or "no error".
std::string errorOf(const std::function<void()>& call);
