// Reading an action definitions file: the button actions, the axis actions
// and the key repeats, declared in JSON instead of in code.
#include "ActionMapping.h"

#include <pc/files/JsonDocument.h>

#include <fmt/format.h>

#include <stdexcept>
#include <string>

void ActionMapping::loadActionDefinitions(const std::filesystem::path& path) {
    const JsonDocument document = JsonDocument::load(path);
    if (!document.opened()) throw std::runtime_error(fmt::format("failed to load input actions from {}", path.string()));
    const JsonValue root = document.root();

    for (const std::string& name : root.child("actions").getStringArray()) registerButtonAction(name);
    for (const std::string& name : root.child("axes").getStringArray()) registerAxisAction(name);
    for (const auto& [name, settings] : root.child("keyRepeat").objectItems()) {
        float startDelay = 0.0f, repeatPeriod = 0.0f;
        settings.getFloat("startDelay", startDelay);
        settings.getFloat("repeatPeriod", repeatPeriod);
        setKeyRepeat(name, startDelay, repeatPeriod);
    }
}
