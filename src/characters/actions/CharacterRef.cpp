/*
 * Records a cutscene step's character by who it is rather than by address. The constructor tells
 * the player from an NPC by pointer, and for an NPC records its slot and tag. Each time a step
 * runs, find resolves that record against the roster.
 */
#include "CharacterRef.h"
#include "Action.h"

#include <cstdio>
#include <stdexcept>
#include <string>

CharacterRef::CharacterRef(const CharacterRoster& roster, const CharacterObject& character)
    : roster(roster), characterTag(character.tag) {
    if (&character == roster.player) {
        isPlayer = true;
        return;
    }
    if (roster.npcs) {
        const CharacterObject* first = roster.npcs->data();
        // A pointer range test inside the vector; the offset from its start becomes the slot.
        if (&character >= first && &character < first + roster.npcs->size()) {
            index = size_t(&character - first);
            return;
        }
    }
    throw std::runtime_error(std::string("cutscene step for a character that is neither the player nor an NPC: ") +
                             nameText(character.tag));
}

CharacterObject* CharacterRef::find() const {
    if (isPlayer) return roster.player;
    if (!roster.npcs) return nullptr;
    eastl::vector<CharacterObject>& npcs = *roster.npcs;
    // When the slot still holds the tag, no search is needed; otherwise the first NPC carrying the
    // tag wins, as when the vector has been rebuilt.
    if (index < npcs.size() && npcs[index].tag == characterTag) return &npcs[index];
    for (CharacterObject& npc : npcs)
        if (npc.tag == characterTag) return &npc;
    std::printf("[ERROR] cutscene step: character %s is gone\n", nameText(characterTag));
    return nullptr;
}
