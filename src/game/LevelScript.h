// A level's own behaviour: the hooks the game calls while a level loads,
// starts, runs and unloads. This base does nothing at any of them, so a level
// without a script of its own runs by the game's default rules. The scripts
// of particular levels live in game/levels, which also makes them.
#pragma once

#include <engine/core/StringHash.h>
#include <engine/math/FixedPoint.h>

#include <EASTL/unique_ptr.h>

class Game;
struct CharacterObject;

class LevelScript {
public:
    explicit LevelScript(Game& owner) : game(&owner) {}
    virtual ~LevelScript() = default;
    LevelScript(const LevelScript&) = delete;
    LevelScript& operator=(const LevelScript&) = delete;

    virtual void onLevelStart() {}
    virtual void onLevelUnload() {}
    virtual void onNpcInteract(CharacterObject& npc) { (void)npc; }
    // True when the script handled the event; false lets the game's own door
    // and level-exit rules run.
    virtual bool onTriggerInteract(StringHash tag) { (void)tag; return false; }
    virtual bool onTriggerEnter(StringHash tag) { (void)tag; return false; }
    virtual bool onTriggerExit(StringHash tag) { (void)tag; return false; }
    virtual void update(Fixed dt) { (void)dt; }
    virtual void draw() {}
    virtual void onLevelStarted() {}
    virtual void onPlayerSpawned() {}
    // Queues the script's own files; they are read before the level's.
    virtual void loadResources(Game& owner) { (void)owner; }

    // The one game the script serves; never null, not owned.
    Game* game;
};

// Makes the script of a level from its id once the level file is read.
using LevelScriptFactory = eastl::unique_ptr<LevelScript> (*)(Game& game, StringHash level);

// The plain script, whatever the level.
eastl::unique_ptr<LevelScript> createPlainLevelScript(Game& game, StringHash level);
