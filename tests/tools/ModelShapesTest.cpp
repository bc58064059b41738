// Generated shapes face the side they are seen from, and their normals say
// so: the ground test of character movement only stands on faces whose
// normal points up.
#include <datawriter/DataWriter.h>
#include <datawriter/ModelShapes.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using datawriter::VertexDesc;

// Each case chooses between a plane (plane true) and a box. inward is passed straight to addBox.
// keep names the one box side not skipped, and normal is the exact faceNormal expected: one axis
// at plus or minus 4096, the others zero.
struct ShapeCase {
    const char* name;
    bool plane;
    bool inward;
    std::string keep;  // the one box side kept
    VertexDesc normal;
};

// gtest uses this overload to print a failing case by its name instead of dumping the struct's
// bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapeNormals : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeNormals, PointOutOfTheVisibleSide) {
    const ShapeCase& c = GetParam();
    datawriter::MeshDesc mesh;
    if (c.plane) {
        // For a plane, keep and inward are ignored; the assertion below requires this call to
        // yield exactly one quad.
        datawriter::addPlane(mesh, 0, -512, -512, 512, 512, 1, 1, {});
    } else {
        // Skipping every side name but keep leaves one box face; the std::string comparison below
        // matches the literal by content.
        std::vector<std::string> skip;
        for (const char* side : {"top", "bottom", "left", "right", "back", "front"})
            if (side != c.keep) skip.push_back(side);
        datawriter::addBox(mesh, {-256, 0, -256}, {256, 512, 256}, {}, c.inward, skip);
    }
    // With a single quad, the normal checked can only belong to the kept side.
    ASSERT_EQ(mesh.quads.size(), 1u);
    const VertexDesc n = datawriter::faceNormal(mesh.quads[0]);
    EXPECT_EQ(n.x, c.normal.x);
    EXPECT_EQ(n.y, c.normal.y);
    EXPECT_EQ(n.z, c.normal.z);
}

// An inward box is a room seen from inside, so its faces flip. The front wall points to minus z
// where the outer box front points to plus z, and the right wall points to minus x. The lambda
// makes each case's name the test suffix.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeNormals,
                         testing::Values(ShapeCase{"floor", true, false, "", {0, 4096, 0}},
                                         ShapeCase{"boxTop", false, false, "top", {0, 4096, 0}},
                                         ShapeCase{"boxBottom", false, false, "bottom", {0, -4096, 0}},
                                         ShapeCase{"boxFront", false, false, "front", {0, 0, 4096}},
                                         ShapeCase{"boxLeft", false, false, "left", {-4096, 0, 0}},
                                         ShapeCase{"roomFloor", false, true, "bottom", {0, 4096, 0}},
                                         ShapeCase{"roomFrontWall", false, true, "front", {0, 0, -4096}},
                                         ShapeCase{"roomRightWall", false, true, "right", {-4096, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
