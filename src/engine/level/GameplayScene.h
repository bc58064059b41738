// Finding a character of the scene by tag.
#pragma once

#include <engine/core/StringHash.h>

#include <fmt/format.h>

#include <cstdint>
#include <stdexcept>

struct GameplayScene {
    // The first character of `characters` (the game's list, player first)
    // whose tag has `hash`; throws naming the tag by `text`, or by its
    // registered name when `text` is null.
    template <class Characters>
    static auto& getNPC(Characters& characters, uint32_t hash, const char* text) {
        for (auto& character : characters)
            if (character.tag.hash == hash) return character;
        throw std::runtime_error(fmt::format("GameplayScene::getNPC: entity with tag {} was not found",
                                             text ? text : StringHash::nameOf(hash)));
    }
};
