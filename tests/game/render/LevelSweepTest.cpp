// Every level of the data set drawn whole from wherever the player can stand:
// the real game, headless, puts the player on a grid of points over each
// level's floors (the faces its collision stands on) and turns the camera
// through eight yaws, behind her and in first person. What lies behind the
// level is painted in a colour of its own for the test. Inside a closed room
// no pixel may show it. In a room open to the sky (the dream hall, the
// balcony) it may show neither where a face of the room's walls, railing or
// floors turned towards the camera lies under the pixel, nor, from inside
// the room or from the corridor round it, where the test's own outline of
// the room or the corridor puts a wall below its top or the floor (see
// RoomShell.h). A few views the grid's yaws pass by look from the corridor
// down to its south end. On open ground no hole may open in the floor
// before her. The igloos' inside, reached only through their doors
// and seen from a fixed camera, is swept on its own. A failure names the
// level, the point, the yaw and the camera, and leaves the view beside the
// test binary.
#include "RoomShell.h"

#include <GameHarness.h>

#include <engine/math/Trigonometry.h>
#include <engine/view/Fog.h>
#include <pc/gte/Gte.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Area {
    // Walls and ceiling all round: no pixel may show the background.
    Closed,
    // Open to the sky: the background may show only past the room's shell.
    Walled,
    // Only the ground ahead must be whole.
    Open,
};

// How each floor is judged, by its mesh's name; floors not listed are open.
struct FloorKind {
    const char* mesh;
    Area area;
    // Walled: the meshes whose every face turned towards the camera must be
    // drawn, wherever nothing else is.
    std::vector<const char*> shell{};
    // Walled: the room as it is meant to be, then the corridor round it
    // that the follow camera passes into behind the room's walls. From a
    // camera inside one of them (the first that holds it), the walls and
    // floor must be drawn wherever that outline puts them.
    std::vector<roomshell::Outline> outlines{};
};
// The dream hall has no ceiling and its south wall opens onto the balcony,
// whose low railing lets the sky be seen: from either, the other's walls
// and floor are in view too.
const std::vector<const char*> kDreamHallShell = {"NexusFloor", "NexusWalls", "BalconyFloor", "BalconyRailing"};
// The corridor round the dream hall, between its inner walls, which the
// camera sees through from behind, and its outer ones: walled all round as
// high as the hall, open only where the balcony runs out through its south
// side. The follow camera is in it whenever she stands near a wall of the
// hall, or near the balcony's railing, facing away from it.
const roomshell::Outline kDreamHallCorridor{30600, -8800, 42000, 1000, 2600, roomshell::Side::South, 35000, 37600};
const FloorKind kFloors[] = {
    {"BedroomFloor", Area::Closed},
    {"NexusFloor",
     Area::Walled,
     kDreamHallShell,
     {{32000, -7400, 40600, -400, 2600, roomshell::Side::South, 35000, 37600}, kDreamHallCorridor}},
    {"BalconyFloor",
     Area::Walled,
     kDreamHallShell,
     {{35040, -400, 37560, 2560, 520, roomshell::Side::North, 35040, 37560}, kDreamHallCorridor}},
};
const FloorKind kOpenFloor{"", Area::Open};

const FloorKind& floorKindOf(StringHash mesh) {
    for (const FloorKind& f : kFloors)
        if (StringHash(f.mesh) == mesh) return f;
    return kOpenFloor;
}

// A view the grid's eight yaws pass by: the player on the floor of the
// named mesh, turned to the yaw, the follow camera behind her.
struct FollowView {
    const char* floor;
    int32_t x, z;
    Angle yaw;
};

// Standing by the dream hall's side walls, turned into the hall a little
// off south, she has the follow camera behind the wall in the corridor,
// looking down it past the hall's south corner to the corridor's south end;
// standing by the balcony's side railings and facing across the balcony,
// she has it in the corridor too, at its south wall and under the balcony's
// overlay fog.
const std::vector<FollowView> kDreamHallCorridorViews = {
    {"NexusFloor", 32256, -5376, 128},  {"NexusFloor", 32256, -3072, 128},  {"NexusFloor", 32256, -768, 128},
    {"NexusFloor", 40344, -5376, -128}, {"NexusFloor", 40344, -3072, -128}, {"NexusFloor", 40344, -768, -128},
    {"BalconyFloor", 35300, 900, 512},  {"BalconyFloor", 37300, 900, -512},
};

struct SweepLevel {
    const char* level;
    int32_t step;  // grid spacing over the floors
    // The script draws ground around the player wherever she goes, beyond
    // the level's own floor faces: below the horizon it is ground all the way.
    bool endlessGround = false;
    // Looked at after the grid's views, behind her.
    std::vector<FollowView> followViews{};
};

void PrintTo(const SweepLevel& l, std::ostream* os) { *os << l.level; }

constexpr int kYaws = 8;
// A failing sweep names this many of its failing views.
constexpr int kViewsNamed = 10;
constexpr int32_t kWalkStep = 256;      // the grid the player's reach is walked on
constexpr int32_t kClearance = 200;     // from furniture, walls and doors
constexpr int32_t kGroundRange = 2500;  // how far ahead the ground must be whole

struct StandPoint {
    int32_t x, y, z;
    const FloorKind* floor;
};

// Faces farther than this (in view depth) sort past the ordering table's
// last slot.
constexpr double kFarthestFace = 15000;
// Under overlay fog the background is the fog's own colour, and a face this
// deep into the fog is drawn in it whole.
constexpr double kFoggedDepth = 0.8;

int32_t ceilToStep(int32_t value, int32_t step) { return int32_t(std::ceil(double(value) / step)) * step; }

// What the test paints behind the level: no texture of the data set has it.
constexpr uint32_t kHoleColour = 0xFF00FF;

bool isBackground(const reference::Picture& p, int x, int y) {
    const uint8_t* c = &p.rgb[(size_t(y) * p.width + x) * 3];
    return c[0] >= 0xF0 && c[1] == 0 && c[2] >= 0xF0;
}

// A hole is background two pixels wide and high: the one-pixel cracks that
// polygons meeting at T-junctions leave are not holes.
bool isHole(const reference::Picture& p, int x, int y) {
    return x + 1 < p.width && y + 1 < p.height && isBackground(p, x, y) && isBackground(p, x + 1, y) &&
           isBackground(p, x, y + 1) && isBackground(p, x + 1, y + 1);
}

// The sweep's tools, for the levels' sweep (one test per level) and the
// igloos' (one test).
template <class Base>
class Sweep : public Base {
protected:
    Sweep() { harness.drawPixels(); }
    Game& game() { return harness.game(); }

    bool insideSomething(int32_t x, int32_t z) {
        for (const Collider& c : game().level.colliders) {
            if (!c.active) continue;
            // Turned boxes are judged by the circle around them.
            const int32_t cx = c.position.x.raw(), cz = c.position.z.raw();
            int32_t x0 = cx + c.boxMin.x.raw(), x1 = cx + c.boxMax.x.raw();
            int32_t z0 = cz + c.boxMin.z.raw(), z1 = cz + c.boxMax.z.raw();
            if (c.angle != 0) {
                const int32_t r = int32_t(std::hypot(std::max(std::abs(c.boxMin.x.raw()), std::abs(c.boxMax.x.raw())),
                                                     std::max(std::abs(c.boxMin.z.raw()), std::abs(c.boxMax.z.raw()))));
                x0 = cx - r, x1 = cx + r, z0 = cz - r, z1 = cz + r;
            }
            if (x >= x0 - kClearance && x <= x1 + kClearance && z >= z0 - kClearance && z <= z1 + kClearance)
                return true;
        }
        for (const Trigger& t : game().level.triggers) {
            if (t.type != Trigger::SwitchLevel && t.type != Trigger::Door) continue;
            if (x >= t.boxMin.x.raw() - kClearance && x <= t.boxMax.x.raw() + kClearance &&
                z >= t.boxMin.z.raw() - kClearance && z <= t.boxMax.z.raw() + kClearance)
                return true;
        }
        return false;
    }

    // The points the player can walk to: a fine grid over the up-facing
    // faces of every mesh the level's collision stands on, clear of
    // colliders, walked from every spawn; of those, the ones on the coarser
    // grid of the sweep.
    std::vector<StandPoint> standPoints(int32_t step) {
        struct Cell {
            int32_t y;
            const FloorKind* floor;
        };
        std::map<std::pair<int32_t, int32_t>, Cell> floor;
        const Level& level = game().level;
        for (const GridPartition& partition : level.gridPartitions) {
            const Mesh& mesh = level.model.meshes[partition.meshIndex];
            const FloorKind* kind = &floorKindOf(mesh.name);
            for (const StaticObject& object : level.staticObjects) {
                if (object.part.mesh != &mesh || object.isBlockObject()) continue;
                for (size_t q = 0; q < mesh.texturedQuads.size(); ++q) {
                    if (q + mesh.texturedTriangles.size() < mesh.normals.size() &&
                        mesh.normals[mesh.texturedTriangles.size() + q].y <= 0)
                        continue;
                    const ShortVector* v = &mesh.vertices[mesh.quadVertexStart(q)];
                    int32_t x0 = INT32_MAX, x1 = INT32_MIN, z0 = INT32_MAX, z1 = INT32_MIN;
                    for (int i = 0; i < 4; ++i) {
                        x0 = std::min<int32_t>(x0, v[i].x), x1 = std::max<int32_t>(x1, v[i].x);
                        z0 = std::min<int32_t>(z0, v[i].z), z1 = std::max<int32_t>(z1, v[i].z);
                    }
                    const int32_t ox = object.position.x.raw(), oz = object.position.z.raw();
                    const int32_t y = object.position.y.raw() + v[0].y;
                    ground.push_back({ox + x0, oz + z0, ox + x1, oz + z1});
                    for (int32_t gz = ceilToStep(oz + z0, kWalkStep); gz < oz + z1; gz += kWalkStep)
                        for (int32_t gx = ceilToStep(ox + x0, kWalkStep); gx < ox + x1; gx += kWalkStep)
                            if (!insideSomething(gx, gz)) floor.insert({{gx, gz}, Cell{y, kind}});
                }
            }
        }
        std::set<std::pair<int32_t, int32_t>> reached;
        std::vector<std::pair<int32_t, int32_t>> open;
        for (const Spawner& s : level.spawners) {
            const std::pair<int32_t, int32_t> cell{int32_t(std::lround(s.position.x.raw() / double(kWalkStep))) * kWalkStep,
                                                   int32_t(std::lround(s.position.z.raw() / double(kWalkStep))) * kWalkStep};
            if (floor.count(cell) && reached.insert(cell).second) open.push_back(cell);
        }
        while (!open.empty()) {
            const auto [x, z] = open.back();
            open.pop_back();
            for (const auto& [dx, dz] : {std::pair{kWalkStep, 0}, {-kWalkStep, 0}, {0, kWalkStep}, {0, -kWalkStep}}) {
                const std::pair<int32_t, int32_t> next{x + dx, z + dz};
                if (floor.count(next) && reached.insert(next).second) open.push_back(next);
            }
        }
        std::vector<StandPoint> points;
        for (const auto& [x, z] : reached)
            if (x % step == 0 && z % step == 0) points.push_back({x, floor[{x, z}].y, z, floor[{x, z}].floor});
        return points;
    }

    // Hole pixels: anywhere in a closed room; in a walled room, where a
    // face of its shell lies under the pixel or, from inside the room, its
    // outline does; on open ground, where the pixel's ray meets the level's
    // floor (or, on endless ground, the ground plane) within range.
    int holes(const StandPoint& p) {
        const reference::Picture frame = harness.frame();
        const Camera& camera = game().camera;
        const Matrix33& r = camera.rotation;
        const double cx = camera.position.x.raw(), cy = camera.position.y.raw(), cz = camera.position.z.raw();
        const double h = gte.H;
        const Area area = p.floor->area;
        const roomshell::View view{{cx, cy, cz}, r, h, frame.width, frame.height, visibleDepth()};
        const roomshell::Outline* outline = nullptr;
        for (const roomshell::Outline& o : p.floor->outlines)
            if (!outline && roomshell::inside(o, view)) outline = &o;
        if (area == Area::Walled) {
            auto [at, added] = shells.try_emplace(p.floor);
            if (added) at->second = roomshell::gather(game().level, p.floor->shell);
            roomshell::mask(at->second, view, mask);
        }
        int count = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if (!isHole(frame, x, y)) continue;
                if (area == Area::Walled &&
                    !roomshell::deep(view, x, y, [&](int px, int py) { return mask[size_t(py) * frame.width + px]; }) &&
                    !(outline && roomshell::deep(view, x, y, [&](int px, int py) {
                        return roomshell::meetsOutline(*outline, view, px, py);
                    })))
                    continue;
                if (area == Area::Open) {
                    // The ray through the pixel, in world space: the view
                    // rows weighted by the pixel's offset and the projection.
                    const double vx = x - frame.width / 2, vy = y - frame.height / 2;
                    double d[3];
                    for (int axis = 0; axis < 3; ++axis)
                        d[axis] = vx * r.at(0, axis) + vy * r.at(1, axis) + h * r.at(2, axis);
                    if (d[1] >= 0) continue;
                    const double t = (p.y - cy) / d[1];
                    const double gx = cx + t * d[0], gz = cz + t * d[2];
                    if (std::hypot(gx - cx, gz - cz) > kGroundRange) continue;
                    if (!endlessGround && !onGround(gx, gz)) continue;
                }
                if (count++ == 0) firstHole = {x, y};
            }
        }
        return count;
    }

    // How deep a face may lie and still show in its own colours.
    static double visibleDepth() {
        return currentFogDraw() == FogDraw::Overlay ? std::min(kFarthestFace, kFoggedDepth * fogFar) : kFarthestFace;
    }

    // Behind the level, one sky band of the hole colour over the whole
    // screen, and no stars; under overlay fog, which paints no sky, the
    // fog's background in it. Painted once she stands where the view is
    // taken from: a room she walks into sets its own sky and fog.
    void paintBackground() {
        fogOverlayColor = kHoleColour;
        Sky& sky = game().sky;
        sky.bandCount = 1;
        sky.topColor = kHoleColour;
        sky.bands[0].colour = kHoleColour;
        sky.starState = 0;
    }

    void enterFirstPerson() {
        game().setFPSMode(true);
        harness.stepUndrawn(40);
        ASSERT_TRUE(game().firstPersonActive);
    }

    void place(const StandPoint& p, Angle yaw) {
        CharacterObject& player = game().player;
        player.position = psyqo::Vec3::fromRaw(p.x, p.y, p.z);
        player.velocity = {};
        player.yaw = yaw;
        game().followCamera.yaw = yaw;
        game().camera.yaw = yaw;
    }

    GameHarness harness;
    // The floor faces, as boxes on the ground plane.
    struct GroundBox {
        int32_t x0, z0, x1, z1;
    };
    std::vector<GroundBox> ground;
    bool endlessGround = false;
    // The faces of each walled floor's shell, gathered once.
    std::map<const FloorKind*, std::vector<roomshell::Face>> shells;
    // The pixels the shell covers in the view looked at.
    std::vector<uint8_t> mask;
    // The first hole pixel of the last view looked at.
    std::pair<int, int> firstHole;
    // On a floor face, away from the floor's outer edges, whose silhouette
    // the rasteriser may miss by a pixel.
    bool onGround(double x, double z) const {
        for (const GroundBox& b : ground)
            if (x > b.x0 && x < b.x1 && z > b.z0 && z < b.z1)
                return onAnyGround(x - kEdge, z) && onAnyGround(x + kEdge, z) && onAnyGround(x, z - kEdge) &&
                       onAnyGround(x, z + kEdge);
        return false;
    }
    bool onAnyGround(double x, double z) const {
        for (const GroundBox& b : ground)
            if (x >= b.x0 && x <= b.x1 && z >= b.z0 && z <= b.z1) return true;
        return false;
    }
    static constexpr double kEdge = 64;
};
using LevelSweepTest = Sweep<testing::TestWithParam<SweepLevel>>;
using IglooSweepTest = Sweep<testing::Test>;

TEST_P(LevelSweepTest, NoHoleFromAnyPlaceThePlayerCanStand) {
    const SweepLevel& sweep = GetParam();
    harness.echo = false;
    ASSERT_TRUE(harness.startInLevel(sweep.level));
    endlessGround = sweep.endlessGround;
    // The follow camera eases to its walking distance first. Only the frames
    // of the views are looked at, and each paints the whole screen, so the
    // frames before one are not drawn: the game moves on the same.
    harness.stepUndrawn(150);
    const std::vector<StandPoint> points = standPoints(sweep.step);
    ASSERT_FALSE(points.empty());

    int views = 0, failing = 0, restarts = 0;
    std::string first;
    // One view: she stands at p turned to yaw, and the frame drawn is judged
    // unless a cutscene took her away, which restarts the level instead.
    bool restarted = false;
    auto look = [&](const StandPoint& p, Angle yaw, bool firstPerson) {
        restarted = false;
        place(p, yaw);
        harness.stepUndrawn(1);
        paintBackground();
        harness.step(1);
        if (game().gameState != GameState::Gameplay || !game().playerControl) {
            // A script's cutscene took the player away (an igloo's door
            // takes her inside and stops the ground): what it changed would
            // spoil every later view, so the level starts afresh once the
            // cutscene is over, and the views from a place that always
            // starts it are not ours.
            harness.stepUntil([&] { return game().gameState == GameState::Gameplay && game().playerControl; }, 900);
            // A switch to the level she is in only moves her, so she goes
            // through another level.
            const char* elsewhere = std::string(sweep.level) == "korum" ? "korum_bw" : "korum";
            ASSERT_TRUE(harness.switchToLevel(elsewhere));
            ASSERT_TRUE(harness.switchToLevel(sweep.level)) << "restarting " << sweep.level;
            ++restarts;
            harness.stepUndrawn(150);
            if (firstPerson) enterFirstPerson();
            restarted = true;
            return;
        }
        ++views;
        const int n = holes(p);
        if (n == 0) return;
        ++failing;
        const psyqo::Vec3& eye = game().camera.position;
        char text[300];
        std::snprintf(text, sizeof text,
                      "%s at (%d, %d, %d), yaw %d, %s camera at (%d, %d, %d): %d pixels of "
                      "background, the first at (%d, %d)",
                      sweep.level, p.x, p.y, p.z, int(yaw), firstPerson ? "first person" : "follow", eye.x.raw(),
                      eye.y.raw(), eye.z.raw(), n, firstHole.first, firstHole.second);
        if (failing <= kViewsNamed) std::printf("failing view: %s\n", text);
        if (!first.empty()) return;
        first = text;
        // The view itself, beside the test binary, for a look.
        reference::writePng(std::filesystem::absolute(std::string("sweep_") + sweep.level + ".png"), harness.frame());
        // In a walled room, the view again with the shell's pixels greened.
        if (p.floor->area == Area::Walled) {
            reference::Picture shell = harness.frame();
            for (size_t i = 0; i < mask.size(); ++i)
                if (mask[i]) shell.rgb[i * 3 + 1] = uint8_t(std::min(255, shell.rgb[i * 3 + 1] + 100));
            reference::writePng(std::filesystem::absolute(std::string("sweep_") + sweep.level + "_shell.png"),
                                shell);
        }
    };
    for (bool firstPerson : {false, true}) {
        if (firstPerson) enterFirstPerson();
        for (const StandPoint& p : points) {
            for (int k = 0; k < kYaws; ++k) {
                look(p, wrapAngle(k * 2048 / kYaws), firstPerson);
                if (HasFatalFailure()) return;
                if (restarted) break;
            }
        }
        // The first-person camera stays by her: these are the follow camera's.
        if (firstPerson) continue;
        for (const FollowView& v : sweep.followViews) {
            look({v.x, 0, v.z, &floorKindOf(StringHash(v.floor))}, v.yaw, false);
            if (HasFatalFailure()) return;
        }
    }
    std::printf("sweep of %s: %d of %d views show holes (%zu places, %d restarts)\n", sweep.level, failing, views,
                points.size(), restarts);
    EXPECT_EQ(failing, 0) << "first: " << first;
}

INSTANTIATE_TEST_SUITE_P(DemoLevels, LevelSweepTest,
                         testing::Values(SweepLevel{"korum", 768, false, kDreamHallCorridorViews},
                                         SweepLevel{"korum_bw", 2048}, SweepLevel{"korum_sw", 2048, true}),
                         [](const auto& info) { return std::string(info.param.level); });

// The igloos' inside, which the player reaches only through an igloo's door:
// all seven share it, dressed for the igloo entered (plainly, with Kama
// asleep, or with the pink sea), and a camera the door fixes for the
// dressing looks at it. Walls and ceiling all round: from wherever she
// stands in it, no pixel may show the background.
TEST_F(IglooSweepTest, NoHoleInsideAnyIglooWhereverThePlayerStands) {
    static const FloorKind kInside{"IglooGround", Area::Closed};
    constexpr const char* kDoors[] = {"IglooEnter0", "IglooEnter2", "IglooEnter6"};
    constexpr int32_t kIglooStep = 1024;
    harness.echo = false;
    ASSERT_TRUE(harness.startInLevel("korum_sw"));
    harness.stepUndrawn(150);
    Level& level = game().level;
    const Trigger& exit = level.getTriggerByTag(hashName("IglooExit"), "IglooExit");
    auto centre = [](const Trigger& t) {
        return psyqo::Vec3::fromRaw((t.boxMin.x.raw() + t.boxMax.x.raw()) / 2, 0,
                                    (t.boxMin.z.raw() + t.boxMax.z.raw()) / 2);
    };
    auto inPlay = [&] { return game().gameState == GameState::Gameplay && game().playerControl; };

    int views = 0, failing = 0;
    std::string first;
    for (const char* door : kDoors) {
        game().player.position = centre(level.getTriggerByTag(hashName(door), door));
        ASSERT_TRUE(harness.stepUntil([&] { return inPlay() && !game().followCamera.active; }, 900))
            << "into the igloo through " << door;
        // The places: a grid over the inside's floor, clear of its walls,
        // of whoever the dressing puts in it, and of the way out.
        std::vector<StandPoint> points;
        for (const StaticObject& object : level.staticObjects) {
            if (!object.part.mesh || object.part.mesh->name != StringHash(kInside.mesh)) continue;
            int32_t x0 = INT32_MAX, x1 = INT32_MIN, z0 = INT32_MAX, z1 = INT32_MIN;
            for (const ShortVector& v : object.part.mesh->vertices) {
                x0 = std::min<int32_t>(x0, v.x), x1 = std::max<int32_t>(x1, v.x);
                z0 = std::min<int32_t>(z0, v.z), z1 = std::max<int32_t>(z1, v.z);
            }
            const int32_t ox = object.position.x.raw(), oz = object.position.z.raw();
            for (int32_t z = oz + z0 + kIglooStep / 2; z < oz + z1; z += kIglooStep)
                for (int32_t x = ox + x0 + kIglooStep / 2; x < ox + x1; x += kIglooStep)
                    if (!insideSomething(x, z) && !(x > exit.boxMin.x.raw() - kClearance &&
                                                    x < exit.boxMax.x.raw() + kClearance &&
                                                    z > exit.boxMin.z.raw() - kClearance))
                        points.push_back({x, 0, z, &kInside});
        }
        ASSERT_FALSE(points.empty()) << door;
        for (const StandPoint& p : points) {
            game().player.position = psyqo::Vec3::fromRaw(p.x, p.y, p.z);
            game().player.velocity = {};
            harness.stepUndrawn(1);
            paintBackground();
            harness.step(1);
            ASSERT_TRUE(inPlay() && !game().followCamera.active) << "left the igloo at " << p.x << ", " << p.z;
            ++views;
            const int n = holes(p);
            if (n == 0) continue;
            ++failing;
            char text[200];
            std::snprintf(text, sizeof text, "through %s, at (%d, %d): %d pixels of background, the first at (%d, %d)",
                          door, p.x, p.z, n, firstHole.first, firstHole.second);
            if (failing <= kViewsNamed) std::printf("failing view: %s\n", text);
            if (first.empty()) {
                first = text;
                reference::writePng(std::filesystem::absolute("sweep_igloo.png"), harness.frame());
            }
        }
        // Out again, before the next door.
        game().player.position = centre(exit);
        ASSERT_TRUE(harness.stepUntil([&] { return inPlay() && game().followCamera.active; }, 900))
            << "out of the igloo entered through " << door;
    }
    std::printf("sweep of the igloos: %d of %d views show holes\n", failing, views);
    EXPECT_EQ(failing, 0) << "first: " << first;
}

}  // namespace
