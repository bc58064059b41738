/*
 * Maps handles to host paths in one process-wide table. Handles come from a counter that starts at
 * 1 and only grows, so a removed handle's number stays unused.
 */
#include "SoundRegistry.h"

#include <unordered_map>

namespace {
// Function-local so it exists before any static initialiser registers a sound.
struct Registry {
    std::unordered_map<int32_t, std::string> paths;
    int32_t next = 1;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

int32_t registerSound(const std::string& hostPath) {
    Registry& r = registry();
    const int32_t handle = r.next++;
    r.paths.emplace(handle, hostPath);
    return handle;
}

// at() throws for an unknown handle instead of inserting an empty path.
const std::string& registeredSoundPath(int32_t handle) { return registry().paths.at(handle); }

void unregisterSound(int32_t handle) { registry().paths.erase(handle); }

bool isSoundRegistered(int32_t handle) { return registry().paths.count(handle) != 0; }
