// Which bindings the pad gets at start-up: the bindings file when anything
// exists at its path, else the built-in defaults.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

class ActionMapping;

// Expects the pad's actions registered. Without a file it prints the
// not-found notice and installs the defaults. A file that fails to load hands
// its error text to reportError and then installs the defaults too: the file
// is read all or nothing, so the player is never left with a half-applied
// file or no controls at all.
void loadBindingsOrDefaults(ActionMapping& mapping, const std::filesystem::path& path,
                            const std::function<void(const std::string&)>& reportError);
