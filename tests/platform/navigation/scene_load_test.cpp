// A level authored as content: loading it builds the walkable mesh from its colliders, and the
// physics and navigation components read their fields from the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "scene_fixture.h"

namespace gf::test {
namespace {

namespace fs = std::filesystem;

// Writes a small content folder, loads its scene through the engine and checks that the mesh, the
// navigation settings and the components match the files. SetUp writes the files before the test
// builds its SceneFixture, which is given the folder through its settings. That fixture is local
// to the test body, so it is gone before TearDown deletes the folder.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

class AuthoredLevel : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        dir = fs::temp_directory_path() / ("gf_nav_level_" + std::to_string(::getpid()));
        // A run that was cut short may have left a folder of the same name, and the copy below
        // fails if its target exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The project's own layer list, so that the layer names in the scene are real ones.
        fs::copy_file(fs::path(GF_CONTENT_DIR) / "layers.json", dir / "layers.json",
                      fs::copy_options::none);
        Write(dir / "build.json", R"({"scenes": ["arena"]})");
        Write(dir / "navigation.json",
              R"({"agentRadius": 0.4, "agentHeight": 1.8, "tileCells": 20})");
        // The scene refers to this by its path below data, without the extension:
        // PhysicsMaterial/Rubber.
        Write(dir / "data/PhysicsMaterial/Rubber.json",
              R"({"type": "PhysicsMaterial", "bounciness": 0.8, "bounceCombine": "Maximum"})");
        Write(dir / "scenes/arena.json", R"({"nodes": [
          {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
           "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
          {"name": "Pillar", "layer": "Env/Blocker", "position": [0, 1, 0],
           "components": [{"type": "BoxCollider", "size": [2, 2, 2], "material": "PhysicsMaterial/Rubber"}]},
          {"name": "Crate", "position": [5, 3, 5],
           "components": [{"type": "SphereCollider", "radius": 0.5},
                          {"type": "Rigidbody", "mass": 2, "isKinematic": true}]},
          {"name": "Wolf", "position": [-8, 0, -8],
           "components": [{"type": "NavMeshAgent", "speed": 6, "stoppingDistance": 1, "baseOffset": 0.5}]}
        ]})");
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(AuthoredLevel, LoadingTheSceneBuildsTheMeshAndPlacesItsAgents) {
    EngineSettings s = SceneFixture::Defaults();
    // Set before the fixture is built, as the settings are handed to its constructor.
    s.contentDir = dir.string();
    SceneFixture f(s);
    ASSERT_TRUE(f.engine().LoadSceneNow("arena"));
    NavigationWorld& nav = NavigationOf(f.engine());
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_FLOAT_EQ(nav.settings().agentRadius, 0.4f);
    // 30 units at 0.25 are 120 cells: six tiles of 20 cells (5 units) a side.
    EXPECT_EQ(nav.tileSize(), Vec2(5.0f, 5.0f));
    // Six tiles along x times six along z.
    EXPECT_EQ(nav.stats().tiles, 36);

    auto* pillar = f.scene().FindPath("Pillar")->GetComponent<BoxCollider>();
    ASSERT_NE(pillar->material, nullptr);
    EXPECT_FLOAT_EQ(pillar->material->bounciness, 0.8f);
    auto* crate = f.scene().FindPath("Crate")->GetComponent<Rigidbody>();
    EXPECT_TRUE(crate->isKinematic);
    EXPECT_FLOAT_EQ(crate->mass, 2.0f);

    auto* wolf = f.scene().FindPath("Wolf")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(wolf->isOnNavMesh());
    // The authored base offset of 0.5 holds the node above the floor at y = 0.
    EXPECT_NEAR(wolf->node()->position().y, 0.5f, 0.25f);
    ASSERT_TRUE(wolf->SetDestination(Vec3(8, 0, 8)));
    f.Simulate(6.0f);
    // The target is raised by the base offset, so what remains is the authored stopping distance
    // of 1.
    EXPECT_NEAR(glm::length(wolf->node()->position() - Vec3(8, 0.5f, 8)), 1.0f, 0.4f);
    NavMeshHit hit;
    ASSERT_TRUE(nav.SamplePosition(Vec3(0, 0, 0), hit, 4.0f));
    // The pillar is a square reaching 1 from the centre, so a point is outside once the larger of
    // |x| and |z| exceeds 1: (1.4, 0.2) is, (0.9, 0.9) is not, though it lies 1.27 away.
    EXPECT_GT(std::max(std::abs(hit.position.x), std::abs(hit.position.z)),
              1.0f);  // outside the pillar
}

}  // namespace
}  // namespace gf::test
