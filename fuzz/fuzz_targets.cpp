/*
 * Feeds one input at a time to the readers the game uses. Scene, Template, Anim and Data write the
 * bytes to a fuzz.json in a temporary content folder, then read the path "fuzz" back through a new
 * Resources; Script hands its bytes straight to a TestDriver. Those four share one World, so the
 * engine boots once per process. Errors the readers report are dropped and the targets return 0:
 * malformed input is a normal outcome here.
 */
#include "fuzz_targets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/test_driver.h"
#include "platform/animation/anim_controller.h"
#include "platform/animation/animation_system.h"
#include "platform/content/content_loader.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace gf::fuzz {
namespace {

namespace fs = std::filesystem;

// A content folder that is the game's own, seen through links, plus the one file being fuzzed:
// references from the input (templates, data, animations) reach the real content.
class World {
public:
    // The process id in the folder name keeps fuzzers running side by side from overwriting each
    // other's input. A leftover folder with the same id is removed first, because create_symlink
    // throws when the link already exists.
    World() {
        log::SetQuiet(true);
        dir_ = fs::temp_directory_path() / ("gf-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        const fs::path content = GF_CONTENT_DIR;  // the folder the game was built with
        for (const auto& entry : fs::directory_iterator(content)) {
            const fs::path to = dir_ / entry.path().filename();
            if (!entry.is_directory()) {
                fs::create_directories(dir_);
                fs::create_symlink(entry.path(), to);
                continue;
            }
            // A real folder with linked children, not a link to the folder: a new file made here
            // by Put stays out of the game's own content.
            fs::create_directories(to);
            for (const auto& child : fs::directory_iterator(entry.path()))
                fs::create_symlink(child.path(), to / child.path().filename());
        }
        EngineSettings settings;
        settings.contentDir = dir_.string();
        settings.headless = true;
        // A fixed seed and frame time give a replayed input the same engine setup as the run that
        // saved it.
        settings.seed = 1;
        settings.fixedFrameTime = 1.0f / 60.0f;
        engine_ = std::make_unique<Engine>(settings);
        engine_->Boot();
    }
    // The engine goes first, while its content folder still exists. The error_code overload keeps
    // a failed removal from throwing out of the destructor.
    ~World() {
        engine_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    /// Writes the input as content/FOLDER/fuzz.json; its content path is "fuzz".
    void Put(const char* folder, const uint8_t* data, size_t size) {
        // Truncation drops the tail of a longer earlier input. The stream is a temporary, so the
        // file is flushed and closed before the target reads it.
        std::ofstream(dir_ / folder / "fuzz.json", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string dir() const { return dir_.string(); }
    Engine& engine() { return *engine_; }

private:
    fs::path dir_;
    std::unique_ptr<Engine> engine_;
};

// Built at the first call, so a process that runs only Script never boots an engine.
World& TheWorld() {
    static World world;
    return world;
}

}  // namespace

// Each input gets fresh caches, so a file read once is read again for the next input.
int Scene(const uint8_t* data, size_t size) {
    World& w = TheWorld();
    w.Put("scenes", data, size);
    Resources resources(w.dir());
    ContentLoader loader(resources, w.engine().layers());
    std::vector<std::string> errors;
    loader.CheckScene(w.engine().scene(), "fuzz", errors);
    return 0;
}

int Template(const uint8_t* data, size_t size) {
    World& w = TheWorld();
    w.Put("templates", data, size);
    Resources resources(w.dir());
    ContentLoader loader(resources, w.engine().layers());
    std::vector<std::string> errors;
    loader.CheckTemplate(w.engine().scene(), "fuzz", errors);
    return 0;
}

int Anim(const uint8_t* data, size_t size) {
    World& w = TheWorld();
    w.Put("anim", data, size);
    Resources resources(w.dir());
    std::vector<std::string> errors;
    ReadController(resources, "fuzz", errors);
    return 0;
}

int Data(const uint8_t* data, size_t size) {
    World& w = TheWorld();
    w.Put("data", data, size);
    Resources resources(w.dir());
    std::string error;
    resources.LoadAsset("fuzz", error);
    return 0;
}

int Script(const uint8_t* data, size_t size) {
    TestDriver driver;
    std::string error;
    driver.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz", error);
    return 0;
}

Target Find(std::string_view name) {
    if (name == "scene") return Scene;
    if (name == "template") return Template;
    if (name == "anim") return Anim;
    if (name == "data") return Data;
    if (name == "script") return Script;
    return nullptr;
}

}  // namespace gf::fuzz
