// The player's model walking in the demo house: its "Walk" clip sampled by
// the animator at three moments, posed and skinned by the pose evaluation,
// drawn by the real drawing code and executed by the GPU emulation headless,
// each compared with a picture kept in the repository.
#include "DemoScene.h"
#include "GlTestContext.h"
#include "ReferencePicture.h"

#include <characters/character/CharacterObject.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

LoadRequest request(const char* name, CDLoader::RequestKind kind, void* target, int32_t page = 0) {
    LoadRequest r;
    r.name = name;
    r.kind = kind;
    r.target = target;
    r.texturePage = page;
    return r;
}

struct Moment {
    const char* name;
    // Updates of the "Walk" clip before the picture.
    int frames;
};

class WalkPicturesTest : public testing::TestWithParam<Moment> {};

TEST_P(WalkPicturesTest, PlayerWalkingInTheHouse) {
    GlTestContext context(demo::kWidth, demo::kHeight);
    ASSERT_TRUE(context.ok()) << context.error();
    demo::SceneFiles files;
    files.level = "korum.lvl";
    files.figure = false;
    files.caption = "";
    demo::Scene scene(files);

    AnimationSet animations;
    scene.loader.queueRequest(request("sefa.tim", CDLoader::RequestKind::Texture, nullptr, 29));
    scene.loader.queueRequest(request("sefa.fm", CDLoader::RequestKind::Model, nullptr));
    scene.loader.queueRequest(request("sefa.anm", CDLoader::RequestKind::Animations, &animations));
    scene.loader.processNextFileToLoad();
    ASSERT_TRUE(scene.loader.queue.empty());
    const auto cached = scene.cache.models.find(hashName("sefa.fm"));
    ASSERT_NE(cached, scene.cache.models.end());

    CharacterObject player;
    player.tag = StringHash("Player");
    player.setModel(ModelInstance(cached->second.model, false), &animations);
    // What the game hides until an item or a pose shows it.
    for (const char* part : {"SkirtSit", "Hat", "Scarf", "HandPeace.R"}) player.getPart(hashName(part), part).enabled = false;
    // Beside the bed, turned three-quarters toward the camera.
    player.position = psyqo::Vec3::fromRaw(600, 0, -37300);
    player.yaw = 300;
    player.updateRotationMatrix();
    player.animator.setAnimation("Walk"_sh);
    for (int i = 0; i < GetParam().frames; ++i) player.update(kFrame);
    player.updateWorldBounds();
    player.boundsValid = true;
    player.evaluatePose();

    scene.camera = testcamera::gameCamera(110, 1024, psyqo::Vec3::fromRaw(700, 700, -36100));
    testcamera::setFrustumPlanes(scene.camera);
    scene.character = &player;
    scene.drawFrame();
    EXPECT_EQ(scene.packets->currentBuffer().refusedPackets, 0u);
    scene.renderFrame();
    const auto result = reference::compareWithReference({demo::kWidth, demo::kHeight, scene.readFrame()},
                                                        "characters/animation", std::string("walk_") + GetParam().name);
    if (result.updated) GTEST_SKIP() << "reference written";
    EXPECT_EQ(result.problem, "");
}

// The clip at its start, a third of the way and two thirds of the way.
INSTANTIATE_TEST_SUITE_P(Moments, WalkPicturesTest,
                         testing::Values(Moment{"start", 0}, Moment{"third", 20}, Moment{"two_thirds", 40}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
