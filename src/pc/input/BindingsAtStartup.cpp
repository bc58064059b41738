/*
 * Chooses between the bindings file and the defaults. With the error_code overload, a path whose
 * existence cannot be checked counts as missing instead of throwing.
 */
#include "BindingsAtStartup.h"

#include "ActionMapping.h"
#include "DefaultBindings.h"

#include <cstdio>
#include <exception>

void loadBindingsOrDefaults(ActionMapping& mapping, const std::filesystem::path& path,
                            const std::function<void(const std::string&)>& reportError) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::printf("%s was not found - using default bindings...\n", path.c_str());
        setDefaultBindings(mapping);
        return;
    }
    try {
        mapping.loadBindings(path);
    } catch (const std::exception& e) {
        reportError(e.what());
        setDefaultBindings(mapping);
    }
}
