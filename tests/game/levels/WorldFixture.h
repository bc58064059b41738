// The real game in one of its levels, with the moves the level tests make:
// standing in a trigger, stepping up to an NPC, pressing Cross, waiting for
// a cutscene to end.
#pragma once

#include <GameHarness.h>

#include <game/Game.h>

#include <engine/level/GameplayScene.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

class WorldFixture : public testing::Test {
protected:
    Game& game() { return harness.game(); }

    template <class Script>
    Script& script() {
        auto* s = dynamic_cast<Script*>(game().levelScript.get());
        if (!s) throw std::runtime_error("the level does not run the expected script");
        return *s;
    }

    CharacterObject& npc(const char* tag) { return GameplayScene::getNPC(game().characters, hashName(tag), tag); }

    void place(const psyqo::Vec3& position, Angle yaw) {
        CharacterObject& p = game().player;
        p.position = position;
        p.velocity = {};
        p.yaw = yaw;
        p.updateRotationMatrix();
        p.updateTransform();
    }

    // The player in the middle of a trigger's box, on the ground, facing yaw;
    // then one frame, in which the game notices the trigger.
    void standIn(const char* trigger, Angle yaw) {
        const Trigger& t = game().level.getTriggerByTag(hashName(trigger), trigger);
        place(psyqo::Vec3::fromRaw((t.boxMin.x.raw() + t.boxMax.x.raw()) / 2, t.boxMin.y.raw(),
                                   (t.boxMin.z.raw() + t.boxMax.z.raw()) / 2),
              yaw);
        harness.step();
    }

    // The player a step in front of the NPC, facing it, the NPC still.
    void stepUpTo(const char* tag) {
        CharacterObject& other = npc(tag);
        other.hasTarget = 0;
        other.goToIdle();
        place(other.position + psyqo::Vec3::fromRaw(0, 0, 400), 1024);
        harness.step();
    }

    void pressCross() {
        harness.press("Cross");
        harness.step();
    }

    // Steps until the list has finished; whether it did within the limit.
    bool waitFor(const char* list, int limit = 2400) {
        return harness.stepUntil([list] { return !Game::isActionListPlaying(StringHash(list)); }, limit);
    }

    // Steps until `done` holds, confirming each notice shown on the way
    // (Cross, now and then, once it is typed out).
    bool confirmingNotices(const std::function<bool()>& done, int limit = 2400) {
        int frame = 0;
        return harness.stepUntil(
            [&] {
                if (game().notification.active && ++frame % 20 == 0) harness.press("Cross");
                return done();
            },
            limit);
    }

    // Steps until the game is back in play after a teleport or a level switch.
    bool waitForPlay(int limit = 900) {
        return harness.stepUntil([this] { return game().gameState == GameState::Gameplay && game().playerControl; },
                                 limit);
    }

    // Cross at the world's door: the door cutscene leads to the house, to
    // the spawn named for the world.
    void expectTheDoorLeadsHome(const char* world, const char* arrival) {
        standIn("Nexus", 1024);
        pressCross();
        harness.step(2);
        ASSERT_TRUE(Game::isActionListPlaying("teleport_to_world")) << "the door cutscene did not start";
        ASSERT_TRUE(harness.stepUntil([&] { return game().level.id == StringHash("korum"); }, 900));
        ASSERT_TRUE(waitForPlay());
        EXPECT_EQ(game().previousLevel, StringHash(world));
        const Spawner* spawn = nullptr;
        for (const Spawner& s : game().level.spawners)
            if (s.tag == StringHash(arrival)) spawn = &s;
        ASSERT_NE(spawn, nullptr) << arrival;
        EXPECT_EQ(game().player.position.x, spawn->position.x);
        EXPECT_EQ(game().player.position.z, spawn->position.z);
    }

    // Steps through a refusal list named "notification" until its notice
    // shows: whether the player made the refusing gesture on the way.
    bool gesturedUntilTheNotice() {
        bool gestured = false;
        harness.stepUntil(
            [&] {
                const Animation* clip = game().player.animator.current;
                gestured = gestured || (clip && clip->name == StringHash("RefuseToLeave"));
                return game().notification.active || !Game::isActionListPlaying("notification");
            },
            600);
        return gestured;
    }
    std::string noticeText() { return std::string(game().notification.text.c_str()); }

    // A refusal list named "notification" hands over to the notice from its
    // own last step; Cross then dismisses the notice and gives control back.
    void expectTheNoticeTakesOverAndCrossDismissesIt() {
        ASSERT_TRUE(harness.stepUntil(
            [&] { return game().notification.active || !Game::isActionListPlaying("notification"); }, 600));
        ASSERT_TRUE(game().notification.active) << "the notice took the list's place";
        harness.step(40);
        pressCross();
        ASSERT_TRUE(waitFor("notification"));
        EXPECT_FALSE(game().notification.active);
        EXPECT_TRUE(game().playerControl);
    }

    GameHarness harness;
};
