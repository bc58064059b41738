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

// The message of the exception the call throws, or "no error".
std::string errorOf(const std::function<void()>& call);
