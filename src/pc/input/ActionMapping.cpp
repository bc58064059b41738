#include "ActionMapping.h"

void ActionMapping::beginFrame() { keyboard.beginFrame(); }

void ActionMapping::handleEvent(const SDL_Event& event) { keyboard.handleEvent(event); }

void ActionMapping::update(float) {}

void ActionMapping::loadBindings(const std::filesystem::path&) {}
