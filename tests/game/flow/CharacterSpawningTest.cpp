// NPCs spawned by type against a cache holding every character model: the
// model and clips of each type, shared or own meshes, hidden parts, speeds,
// and faces that change on a character's own copy only.
#include <GameHarness.h>

#include <game/Game.h>

#include <characters/ai/WanderBehaviour.h>
#include <engine/core/Random.h>
#include <engine/level/GameplayScene.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Models queued for loading at set-up; the cases below read them back from the resource cache by
// these file names.
const char* const kNpcModels[] = {"alyssa.fm", "tv.fm", "sefa_kama.fm", "tori.fm", "yuki_onna.fm", "human2.fm"};

class CharacterSpawningTest : public testing::Test {
protected:
    void SetUp() override {
        // Asserted so a failed start ends the set-up before any load is queued.
        ASSERT_TRUE(harness.startAtMenu());
        // Every name goes into the loader queue before the single processNextFileToLoad call; the
        // tests later read each model with at(), which throws if one did not arrive.
        harness.capturing([&] {
            for (const char* name : kNpcModels) {
                CDLoader::LoadRequest request;
                request.name = name;
                request.kind = CDLoader::RequestKind::Model;
                game().cdLoader.queueRequest(std::move(request));
            }
            game().cdLoader.processNextFileToLoad();
        });
        // As a level that lists them has claimed them.
        for (auto& [hash, model] : game().resourceCache.models) model.useCount = 1;
    }

    Game& game() { return harness.game(); }
    // at() throws for an absent hash, so a model missing from the cache fails the test at once
    // instead of reading an empty entry.
    CachedModel& cached(const char* name) { return game().resourceCache.models.at(hashName(name)); }

    // Spawns at (100, 0, 200) with yaw 512, the pose the first test checks. The returned reference
    // points into characters and may be left dangling by a later spawn, since the vector can
    // reallocate.
    CharacterObject& spawn(const char* type, const char* tag) {
        game().spawnCharacter(hashName(type), psyqo::Vec3::fromRaw(100, 0, 200), 512, StringHash(tag));
        return game().characters.back();
    }

    // Looks a mesh up by both its hash and its name and reports whether that part is drawn.
    static bool partShown(CharacterObject& npc, const char* mesh) {
        return npc.getPart(hashName(mesh), mesh).enabled;
    }

    GameHarness harness;
};

// Each case names a type and the model, animation set, raw look-at height, walk speed, look-around
// flag and hidden parts it must get.
TEST_F(CharacterSpawningTest, EachTypeGetsItsModelClipsAndSettings) {
    struct Case {
        const char* type;
        const char* model;
        // Member pointer choosing which of Game's animation vectors the NPC's animator must point
        // at; it is compared by address, so the NPC uses Game's set itself.
        eastl::vector<Animation> Game::*clips;
        int32_t lookAtHeight;
        int32_t walkSpeed;
        bool looksAround;
        std::vector<const char*> hidden;
    } cases[] = {
        {"Alyssa", "alyssa.fm", &Game::extraAnimations, 154, 614, false, {}},
        {"TV", "tv.fm", &Game::toriAnimations, 614, 614, true, {}},
        {"SefaTwin", "sefa.fm", &Game::playerAnimations, 614, 614, true, {"SkirtSit", "HandPeace.R", "multijoint"}},
        {"SefaKamaTwin", "sefa_kama.fm", &Game::playerAnimations, 614, 614, true, {}},
        {"ToriNpc", "tori.fm", &Game::toriAnimations, 922, 532, true, {}},
        {"YukiOnna", "yuki_onna.fm", &Game::toriAnimations, 614, 614, true, {}},
        {"SquatNpc", "human2.fm", &Game::toriAnimations, 614, 614, true, {}},
        {"Stranger", "human2.fm", &Game::toriAnimations, 614, 614, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CharacterObject& npc = spawn(c.type, "Someone");
        EXPECT_EQ(npc.modelName, StringHash(c.model));
        // One part per mesh of the cached model.
        EXPECT_EQ(npc.model.parts.size(), cached(c.model).model.meshes.size());
        EXPECT_EQ(npc.animator.animations, &(game().*c.clips));
        EXPECT_EQ(npc.lookAtHeight.raw(), c.lookAtHeight);
        EXPECT_EQ(npc.walkSpeed.raw(), c.walkSpeed);
        // Run speed and collision sphere are the same for every type.
        EXPECT_EQ(npc.runSpeed.raw(), 1229);
        EXPECT_EQ(bool(npc.lookAtEnabled), c.looksAround);
        EXPECT_EQ(npc.sphereRadius.raw(), 248);
        EXPECT_EQ(npc.sphereOffset, psyqo::Vec3::fromRaw(0, 248, 0));
        EXPECT_EQ(npc.tag, StringHash("Someone"));
        EXPECT_EQ(npc.position, psyqo::Vec3::fromRaw(100, 0, 200));
        EXPECT_EQ(npc.yaw, 512);
        // Position plus sphere offset: (100, 0, 200) + (0, 248, 0) = (100, 248, 200).
        EXPECT_EQ(npc.sphereCentre, psyqo::Vec3::fromRaw(100, 248, 200));
        // ASSERT so that getName below is never called through a null state.
        ASSERT_TRUE(npc.state);
        EXPECT_EQ(npc.state->getName(), StringHash("Idle"));
        EXPECT_TRUE(npc.grounded);
        // A part must be disabled exactly when its mesh name hashes to one of the case's hidden
        // names; every other part stays enabled.
        for (ModelPart& part : npc.model.parts) {
            const bool hidden = std::find_if(c.hidden.begin(), c.hidden.end(), [&](const char* name) {
                                    return part.mesh->name == StringHash(name);
                                }) != c.hidden.end();
            EXPECT_EQ(part.enabled, !hidden) << part.mesh->name.hash;
        }
    }
}

// A type whose model the level did not load is refused with its error line:
// no character without a model stands in the level answering to its tag.
TEST_F(CharacterSpawningTest, ATypeWhoseModelIsNotLoadedIsRefusedAndTheLevelGoesOn) {
    // Without the cache entry the spawn finds the model not loaded.
    game().resourceCache.models.erase(hashName("sefa_kama.fm"));
    // One character already present lets the check below show the refused spawn added nothing.
    spawn("ToriNpc", "Tori");
    harness.clearLog();
    harness.capturing([&] { spawn("SefaKamaTwin", "Kama"); });
    EXPECT_TRUE(harness.logged("[ERROR] spawnCharacter: model sefa_kama.fm is not loaded\n")) << harness.log();
    ASSERT_EQ(game().characters.size(), 1u);
    EXPECT_EQ(game().characters.back().tag, StringHash("Tori"));
    // getNPC throws std::runtime_error when no character carries the tag.
    EXPECT_THROW(GameplayScene::getNPC(game().characters, hashName("Kama"), "Kama"), std::runtime_error);
    // The next one is spawned whole.
    spawn("YukiOnna", "Yuki");
    EXPECT_EQ(game().characters.size(), 2u);
    // The refusal leaves nothing behind that keeps the following spawn from getting its model.
    EXPECT_TRUE(game().characters.back().hasModel);
}

TEST_F(CharacterSpawningTest, TheFirstUserSharesTheCachedMeshesAndLaterOnesOwnCopies) {
    struct Case {
        const char* type;
        const char* model;
        bool firstShares;
    } cases[] = {
        {"ToriNpc", "tori.fm", true},
        {"SefaKamaTwin", "sefa_kama.fm", true},
        // Its face changes: always its own copy.
        {"SquatNpc", "human2.fm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The cached meshes, compared by address to tell a shared mesh from a copy.
        Model& source = cached(c.model).model;
        for (int n = 0; n < 2; n++) {
            // Only the first spawn of a type that allows it shares; the second always gets copies.
            const bool shares = n == 0 && c.firstShares;
            CharacterObject& npc = spawn(c.type, "Twin");
            ASSERT_EQ(npc.model.parts.size(), source.meshes.size());
            for (size_t i = 0; i < source.meshes.size(); i++) {
                // Sharing means pointing at the cached mesh itself, and ownsMesh is set exactly
                // when it does not.
                EXPECT_EQ(npc.model.parts[i].mesh == &source.meshes[i], shares) << n;
                EXPECT_EQ(npc.model.parts[i].ownsMesh, !shares) << n;
            }
        }
        // SetUp set the count to 1; two spawns of the type raise it to 3.
        EXPECT_EQ(cached(c.model).useCount, 3) << "the level's claim and one per NPC";
    }
}

TEST_F(CharacterSpawningTest, AGrimacingNpcChangesOnlyItsOwnFaceAndLaterOnesStartFromTheAuthoredOne) {
    // Appends u then v of every textured triangle corner, then of every quad corner, so two lists
    // are equal only when all texture coordinates match in the same order.
    auto uvsOf = [](const Mesh& mesh, std::vector<uint8_t>& uvs) {
        for (const TexturedTriangle& t : mesh.texturedTriangles)
            for (TexelCoord c : {t.uv0, t.uv1, t.uv2}) uvs.insert(uvs.end(), {c.u, c.v});
        for (const TexturedQuad& q : mesh.texturedQuads)
            for (TexelCoord c : {q.uv0, q.uv1, q.uv2, q.uv3}) uvs.insert(uvs.end(), {c.u, c.v});
    };
    auto partUvs = [&](const eastl::vector<ModelPart>& parts) {
        std::vector<uint8_t> uvs;
        for (const ModelPart& part : parts) uvsOf(*part.mesh, uvs);
        return uvs;
    };
    auto cachedUvs = [&] {
        std::vector<uint8_t> uvs;
        for (const Mesh& mesh : cached("human2.fm").model.meshes) uvsOf(mesh, uvs);
        return uvs;
    };
    // Snapshot of the cached model before any NPC has updated.
    const std::vector<uint8_t> authored = cachedUvs();

    spawn("SquatNpc", "First");
    // Eight updates of one frame each, after which the eyes are expected closed.
    for (int i = 0; i < 8; i++) game().characters[0].update(Game::kFrameDt);
    ASSERT_TRUE(game().characters[0].eyesClosed) << "grimaces on the 8th update";
    EXPECT_NE(partUvs(game().characters[0].model.parts), authored);
    // The cache is unchanged, so the grimace wrote only to this NPC's own mesh copies.
    EXPECT_EQ(cachedUvs(), authored);

    spawn("SquatNpc", "Second");
    // A later NPC copies from the untouched cache and so starts with the authored coordinates.
    EXPECT_EQ(partUvs(game().characters[1].model.parts), authored);
}

TEST_F(CharacterSpawningTest, CharactersStayWholeWhileTheVectorGrows) {
    // Each spawn may move every character before it.
    for (int i = 0; i < 40; i++) {
        const std::string tag = "Npc" + std::to_string(i);
        // Odd i spawn SquatNpc and even i ToriNpc, each with a tag from its index and an x of i *
        // 1000, so a moved or mixed-up character shows.
        game().spawnCharacter(hashName(i % 2 ? "SquatNpc" : "ToriNpc"), psyqo::Vec3::fromRaw(i * 1000, 0, 0), 0,
                              StringHash(hashName(tag)));
    }
    ASSERT_EQ(game().characters.size(), 40u);
    for (int i = 0; i < 40; i++) {
        CharacterObject& npc = game().characters[size_t(i)];
        EXPECT_EQ(npc.tag.hash, hashName("Npc" + std::to_string(i)));
        EXPECT_EQ(npc.position.x.raw(), i * 1000);
        // Only SquatNpc carries face offsets, two of them; ToriNpc has none.
        EXPECT_EQ(npc.faceOffsets.size(), i % 2 ? 2u : 0u);
        // The face maps were moved with their character and still answer.
        npc.setFace(hashName("Angry"), "Angry", true);
        // Odd entries take SquatNpc's offset for the face; Tori entries have no maps and stay at
        // 0.
        EXPECT_EQ(npc.faceOffset, i % 2 ? 0xB000 : 0);
        // Updating each character after all 40 spawns runs it on the state moved by every
        // reallocation.
        npc.update(Game::kFrameDt);
    }
}

TEST(CharacterSpawning, ASpawnedNpcGivenAWanderWalksToTheTargetsOfTheFixedSeed) {
    GameHarness harness;
    Game& game = harness.game();
    // The level is expected to spawn exactly one character.
    ASSERT_TRUE(harness.startInLevel("korum_bw", StringHash("korum")));
    ASSERT_EQ(game.characters.size(), 1u);

    // A 800-wide box around the NPC, no pause between walks.
    CharacterObject& npc = game.characters[0];
    auto wander = eastl::make_unique<WanderBehaviour>();
    wander->useBox = true;
    // A box 400 either side of the NPC in x and z; y is left as the NPC's.
    wander->areaMin = npc.position - psyqo::Vec3::fromRaw(400, 0, 400);
    wander->areaMax = npc.position + psyqo::Vec3::fromRaw(400, 0, 400);
    npc.behaviour = std::move(wander);
    npc.onlyWhenMoving = 0;
    // Reseeding the shared random state makes the targets repeatable, so exact coordinates can be
    // expected.
    randomState = kRandomSeed;

    std::vector<psyqo::Vec3> targets;
    // Stops after three targets or 900 frames, whichever comes first.
    for (int frame = 0; frame < 900 && targets.size() < 3; frame++) {
        // Sampled before the step, so a target is recorded only on the frame hasTarget turns on
        // and each walk counts once.
        const bool had = game.characters[0].hasTarget;
        harness.step();
        if (!had && game.characters[0].hasTarget) targets.push_back(game.characters[0].target);
    }
    // The three targets this seed yields, all with y 0.
    const std::vector<psyqo::Vec3> expected = {
        psyqo::Vec3::fromRaw(-47247, 0, -22276),
        psyqo::Vec3::fromRaw(-47328, 0, -22496),
        psyqo::Vec3::fromRaw(-47174, 0, -22264),
    };
    EXPECT_EQ(targets, expected);
}

}  // namespace
