// The dev gallery loads cleanly and holds what it exists to show: every primitive, every
// material, each widget kind, a world-space bar, the joystick, a sound button, a camera, a light.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/audio/audio_source.h"
#include "platform/camera/camera.h"
#include "platform/log/log.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/widgets/button.h"
#include "platform/widgets/group.h"
#include "platform/widgets/image.h"
#include "platform/widgets/joystick.h"
#include "platform/widgets/label.h"
#include "platform/widgets/text_input.h"
#include "platform/widgets/world_canvas.h"
#include "scene_fixture.h"

namespace gf {
namespace {

// Counts the scene's components of type T. The true argument takes in those on inactive nodes as
// well, so hidden parts of the gallery count too.
template <class T>
size_t Count(Scene& scene) {
    std::vector<T*> found;
    scene.FindComponents(found, true);
    return found.size();
}

TEST(Gallery, LoadsAndShowsEveryKind) {
    test::SceneFixture f;
    ASSERT_TRUE(f.engine().LoadSceneNow("dev/gallery"));
    Scene& scene = f.scene();

    std::vector<MeshRenderer*> renderers;
    scene.FindComponents(renderers, true);
    // Sets collapse duplicates, so their sizes tell how many different meshes and materials are on
    // show, however many renderers share them.
    std::set<MeshKind> kinds;
    std::set<std::string> materials;
    for (MeshRenderer* r : renderers) {
        kinds.insert(r->mesh);
        // Stops the test before the next line would dereference a null material, and names the
        // node at fault.
        ASSERT_NE(r->material, nullptr) << r->node()->Path();
        materials.insert(r->material->assetPath);
    }
    EXPECT_EQ(kinds.size(), static_cast<size_t>(MeshKind::Count));
    // Adds one for each .json file in the folder. Only the totals are compared, so a new material
    // file fails the test until some renderer in the gallery uses it.
    size_t materialFiles = 0;
    for (const auto& e :
         std::filesystem::directory_iterator(f.engine().settings().contentDir + "/data/materials"))
        materialFiles += e.path().extension() == ".json";
    EXPECT_EQ(materials.size(), materialFiles);

    EXPECT_GE(Count<Camera>(scene), 1u);
    EXPECT_GE(Count<DirectionalLight>(scene), 1u);
    EXPECT_GE(Count<WorldCanvas>(scene), 1u);
    EXPECT_GE(Count<Image>(scene), 1u);
    EXPECT_GE(Count<Label>(scene), 1u);
    EXPECT_GE(Count<Group>(scene), 1u);
    EXPECT_GE(Count<TextInput>(scene), 1u);
    EXPECT_EQ(Count<Joystick>(scene), 1u);

    // Looks for a button with a click call aimed at a node that has an AudioSource. Calls without
    // a node are passed over, and the last match wins.
    Button* sound = nullptr;
    std::vector<Button*> buttons;
    scene.FindComponents(buttons, true);
    for (Button* b : buttons)
        for (const WidgetCall& call : b->onClickCalls)
            if (call.node && call.node->GetComponent<AudioSource>()) sound = b;
    ASSERT_NE(sound, nullptr) << "no button plays a sound";
    // The log's count may already be above zero, so only its growth matters. The two frames after
    // the click let errors raised later than the call itself show up too.
    const size_t errorsBefore = log::ErrorCount();
    sound->Click();
    f.Frames(2);
    EXPECT_EQ(log::ErrorCount(), errorsBefore);
}

}  // namespace
}  // namespace gf
