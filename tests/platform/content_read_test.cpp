// Bad content files of every kind are refused with one line naming the file and the JSON path;
// none of them may abort the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/animation/anim_controller.h"
#include "platform/animation/animation_system.h"
#include "platform/content/content_loader.h"
#include "platform/reflect/type_builder.h"
#include "platform/resources/asset.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"
#include "probe_component.h"
#include "scene_fixture.h"

namespace gf {

// An asset with a ranged float, int and list, plus one field without a range, so both kinds of
// refusal can be provoked.
class RangedData final : public Asset {
    GF_TYPE(RangedData)

public:
    static void Describe(TypeBuilder<RangedData>& t) {
        // Ranges include both ends. On a list the range applies to each element, so a bad second
        // delay is reported at /delays/1.
        t.Field("reach", &RangedData::reach, {0, 10})
            .Field("count", &RangedData::count, {1, 5})
            .Field("delays", &RangedData::delays, {0, 1})
            .Field("free", &RangedData::free);
    }
    float reach = 1.0f;
    int count = 1;
    std::vector<float> delays;
    // Has no range, so only the limits of float itself can refuse a value.
    float free = 0.0f;
};
GF_REGISTER(RangedData)

namespace {

namespace fs = std::filesystem;

// A content folder written for one test: build.json and layers.json, plus the files a case adds.
class ContentTree {
public:
    ContentTree() {
        // The counter keeps trees made within one process apart, and the process id does so
        // between processes.
        root_ = fs::temp_directory_path() /
                ("gf-content-" + std::to_string(::getpid()) + "-" + std::to_string(next_++));
        fs::remove_all(root_);
        // The least an engine is given to start on here: one scene in the build list and one
        // layer.
        Write("build.json", R"({"scenes": ["s"]})");
        Write("layers.json", R"({"layers": {"Default": 0}})");
    }
    // Removes the folder, so a fixture reading from it should be declared after the tree and is
    // then destroyed first.
    ~ContentTree() { fs::remove_all(root_); }
    /// Writes `text` at `file`; a null text puts a directory where the file would be.
    void Write(const std::string& file, const char* text) {
        const fs::path p = root_ / file;
        fs::create_directories(p.parent_path());
        if (!text) {
            fs::create_directories(p);
            return;
        }
        std::ofstream(p) << text;
    }
    std::string dir() const { return root_.string(); }

private:
    fs::path root_;
    static inline int next_ = 0;
};

// Which loader a case goes through: the scene loader, the asset loader or the controller reader.
enum class Read { Scene, Asset, Anim };

struct BadFile {
    const char* file;
    const char* text;  // null: a directory in its place
    Read read;
    // Compared whole, so any change in the wording or the path shows up here.
    std::string error;  // the first line reported
};

// Starts an engine on the tree, reads one fixed name through the chosen loader and returns its
// errors. It also checks that the read is refused, so it suits bad files only.
std::vector<std::string> ReadAll(ContentTree& tree, Read read) {
    EngineSettings settings = test::SceneFixture::Defaults();
    // Everything but the content folder stays at the fixture's defaults.
    settings.contentDir = tree.dir();
    test::SceneFixture f(settings);
    std::vector<std::string> errors;
    switch (read) {
        case Read::Scene:
            EXPECT_FALSE(f.engine().content().LoadScene(f.scene(), "s", errors));
            // The scene must stay empty even when the error lies deep inside a node, so nothing
            // half-built may remain.
            EXPECT_EQ(f.scene().roots().size(), 0u) << "a refused file adds nothing";
            break;
        case Read::Asset: {
            // This loader reports a single string. It is wrapped in the list so that all three
            // kinds return the same shape.
            std::string error;
            EXPECT_EQ(f.engine().resources().LoadAsset("Things/r", error), nullptr);
            errors.push_back(error);
            break;
        }
        case Read::Anim:
            // The name "a" stands for anim/a.json, just as "Things/r" above stands for
            // data/Things/r.json.
            EXPECT_EQ(ReadController(f.engine().resources(), "a", errors), nullptr);
            break;
    }
    return errors;
}

TEST(ContentReadTest, EveryBadFileIsOneLineNamingFileAndPathAndNeverAborts) {
    // 1e999 is too large even for a double, so the JSON reader refuses it, while 1e39 parses but
    // exceeds float's limit of about 3.4e38. 18446744073709551615 is 2^64 - 1, too big for an int,
    // and is reported as such before the 1 to 5 range matters. The cut-off scene is 24 characters
    // long, hence column 25, and its path names the last key read. A template's error is prefixed
    // with the scene node that asked for it.
    const BadFile cases[] = {
        // What the JSON reader itself refuses: it only knows where it stopped.
        {"scenes/s.json",
         R"({"nodes": [{"name": "A", "components": [{"type": "ProbeComponent", "speed": 1e999}]}]})",
         Read::Scene,
         "scenes/s.json: /nodes/0/components/0/speed: not valid JSON: number overflow parsing "
         "'1e999'"},
        {"scenes/s.json", R"({"nodes": [{"name": "A",)", Read::Scene,
         "scenes/s.json: /nodes/0/name: not valid JSON: parse error at line 1, column 25: syntax "
         "error while parsing object key - unexpected end of input; expected string literal"},
        {"scenes/s.json", nullptr, Read::Scene, "scenes/s.json: /: not a file (a directory)"},
        {"templates/t.json", nullptr, Read::Scene,
         "scenes/s.json: /nodes/0/template: templates/t.json: /: not a file (a directory)"},
        {"templates/t.json", R"({"name": "T", "position": [0, -1e999, 0]})", Read::Scene,
         "scenes/s.json: /nodes/0/template: templates/t.json: /position/1: not valid JSON: "
         "number overflow parsing '-1e999'"},
        {"data/Things/r.json", R"({"type": "RangedData", "reach": 1e999})", Read::Asset,
         "data/Things/r.json: /reach: not valid JSON: number overflow parsing '1e999'"},
        {"data/Things/r.json", nullptr, Read::Asset,
         "data/Things/r.json: /: not a file (a directory)"},
        {"anim/a.json", R"({"clips": {"Idle": {"length": 1e999}}})", Read::Anim,
         "anim/a.json: /clips/Idle/length: not valid JSON: number overflow parsing '1e999'"},
        {"anim/a.json", nullptr, Read::Anim, "anim/a.json: /: not a file (a directory)"},
        // Valid JSON, but no value the field can hold.
        {"data/Things/r.json", R"({"type": "RangedData", "free": 1e39})", Read::Asset,
         "data/Things/r.json: /free: number out of range"},
        {"data/Things/r.json", R"({"type": "RangedData", "reach": -1})", Read::Asset,
         "data/Things/r.json: /reach: -1.0 is out of range: from 0 to 10"},
        {"data/Things/r.json", R"({"type": "RangedData", "reach": 10.5})", Read::Asset,
         "data/Things/r.json: /reach: 10.5 is out of range: from 0 to 10"},
        {"data/Things/r.json", R"({"type": "RangedData", "count": 18446744073709551615})",
         Read::Asset, "data/Things/r.json: /count: integer out of range"},
        {"data/Things/r.json", R"({"type": "RangedData", "count": 0})", Read::Asset,
         "data/Things/r.json: /count: 0 is out of range: from 1 to 5"},
        {"data/Things/r.json", R"({"type": "RangedData", "delays": [0.5, 2]})", Read::Asset,
         "data/Things/r.json: /delays/1: 2.0 is out of range: from 0 to 1"},
        {"scenes/s.json",
         R"({"nodes": [{"name": "A", "components": [{"type": "SphereCollider", "radius": -2}]}]})",
         Read::Scene,
         "scenes/s.json: /nodes/0/components/0/radius: -2.0 is out of range: from 0 to 10000"},
    };
    for (const BadFile& c : cases) {
        ContentTree tree;
        tree.Write(c.file, c.text);
        // Each tree needs a scene, and this one pulls in template t so that a bad template file
        // gets read. Asset and controller cases never load it. The conversion to std::string
        // compares text rather than pointers.
        if (std::string(c.file) != "scenes/s.json")
            tree.Write("scenes/s.json", R"({"nodes": [{"template": "t"}]})");
        const std::vector<std::string> errors = ReadAll(tree, c.read);
        // front() on an empty list is undefined, so the test stops here instead.
        ASSERT_FALSE(errors.empty()) << c.file;
        EXPECT_EQ(errors.front(), c.error) << c.file << (c.text ? c.text : " (directory)");
    }
}

TEST(ContentReadTest, AControlCharacterInATemplatePathNamesNoFile) {
    ContentTree tree;
    // A valid template named t exists, so a path cut short at the control character would load
    // without an error and the test would notice.
    tree.Write("templates/t.json", R"({"name": "T"})");
    // "t\0x" would open templates/t if the NUL cut the name short.
    tree.Write("scenes/s.json", R"({"nodes": [{"template": "t\u0000x"}, {"template": "t\nx"}]})");
    const std::vector<std::string> errors = ReadAll(tree, Read::Scene);
    // Both nodes are reported, so the loader goes on after the first bad one. In the messages the
    // control characters appear as escapes, which keeps each error on one line.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], R"(scenes/s.json: /nodes/0/template: "t\u0000x" is not a content path)");
    EXPECT_EQ(errors[1], R"(scenes/s.json: /nodes/1/template: "t\nx" is not a content path)");
}

TEST(ContentReadTest, AValueAtTheEndsOfItsRangeIsKept) {
    ContentTree tree;
    tree.Write("data/Things/r.json",
               R"({"type": "RangedData", "reach": 10, "count": 5, "delays": [0, 1]})");
    EngineSettings settings = test::SceneFixture::Defaults();
    settings.contentDir = tree.dir();
    // Declared after the tree, so the engine is gone before the folder is removed.
    test::SceneFixture f(settings);
    std::string error;
    // The cast gives null both for a failed load and for an asset of another type.
    auto* data = dynamic_cast<RangedData*>(f.engine().resources().LoadAsset("Things/r", error));
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(data->reach, 10.0f);
    EXPECT_EQ(data->count, 5);
    EXPECT_EQ(data->delays, (std::vector<float>{0, 1}));
    // A field keeps its range as an optional value, which is empty when Describe gives none.
    EXPECT_TRUE(TypeOf<RangedData>().FindField("reach")->range.has_value());
    EXPECT_FALSE(TypeOf<RangedData>().FindField("free")->range.has_value());
}

}  // namespace
}  // namespace gf
