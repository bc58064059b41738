// How a cutscene step names the character it acts on. Steps are built long
// before they run, and the game's NPC vector may grow (a spawn) or be
// rebuilt (a level switch) in between, so a step never keeps a pointer into
// it: it keeps the player, or an NPC's index and tag, and finds the
// character again each time it runs.
#pragma once

#include <characters/character/CharacterObject.h>
#include <engine/core/StringHash.h>

#include <EASTL/vector.h>

#include <cstddef>

// Where the characters live: the player and the NPC vector, both owned by
// the game, which outlives every step.
struct CharacterRoster {
    CharacterObject* player = nullptr;
    eastl::vector<CharacterObject>* npcs = nullptr;
};

class CharacterRef {
public:
    CharacterRef() = default;
    // The player or an NPC of the roster; throws for any other character.
    CharacterRef(const CharacterRoster& roster, const CharacterObject& character);

    // The character now: the player, the NPC at the index when it still
    // carries the tag, else the first NPC with the tag. Null (and reported)
    // when the character is gone.
    CharacterObject* find() const;

    StringHash tag() const { return characterTag; }

private:
    CharacterRoster roster;
    bool isPlayer = false;
    size_t index = 0;
    StringHash characterTag;
};
