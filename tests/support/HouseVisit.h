// A visit to the demo house on the real game, headless: the game started in
// "korum" and settled, the house's script at hand, and every sound the game
// plays from then on recorded by file name. Tests of the house derive their
// fixture from it.
#pragma once

#include "GameHarness.h"
#include "RecordingAudioManager.h"

#include <game/levels/house/SefaHouseLevelScript.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class HouseVisit : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.startInLevel("korum"));
        harness.step(2);
        house = SefaHouseLevelScript::of(game());
        ASSERT_NE(house, nullptr);
        audio = std::make_unique<RecordingAudioManager>();
    }
    void TearDown() override { audio.reset(); }

    Game& game() { return harness.game(); }
    StaticObject& object(const char* tag) { return game().level.getObjectByTag(hashName(tag), tag); }
    bool shown(const char* tag) { return object(tag).part.enabled; }
    // How many sounds whose file name holds `stem` were played.
    size_t played(const std::string& stem) const {
        size_t n = 0;
        for (const std::string& f : audio->played) n += f.find(stem) != std::string::npos;
        return n;
    }

    GameHarness harness;
    SefaHouseLevelScript* house = nullptr;
    std::unique_ptr<RecordingAudioManager> audio;
};
