#include "include_order.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>

namespace gf::layering {
namespace fs = std::filesystem;

const std::vector<std::vector<std::string_view>>& LayerOrder() {
    static const std::vector<std::vector<std::string_view>> order{
        {"app"},
        // presentation
        {"vfx"},
        {"audio"},
        {"ui"},
        {"analytics"},
        // play; the hero's weapons are parts of the hero and share his layer
        {"level_flow"},
        {"player", "weapons"},
        {"warlock_eagle"},
        {"allies"},
        {"powerups"},
        {"enemies"},
        {"progression"},
        // the game's shared contracts, then the engine
        {"framework"},
        {"platform"},
    };
    return order;
}

namespace {

std::optional<size_t> RankOf(std::string_view folder) {
    const auto& order = LayerOrder();
    for (size_t rank = 0; rank < order.size(); ++rank)
        if (std::find(order[rank].begin(), order[rank].end(), folder) != order[rank].end())
            return rank;
    return std::nullopt;
}

/// The src/ folder a path lies in, or empty when it lies outside src/.
std::string FolderOf(const fs::path& file, const fs::path& srcRoot) {
    const fs::path rel = fs::weakly_canonical(file).lexically_relative(srcRoot);
    if (rel.empty() || *rel.begin() == "..") return {};
    return rel.begin()->string();
}

/// Where an include lands: next to the including file first, as the compiler looks, then from
/// the root of src/. Headers of neither (the libraries') answer empty.
std::string IncludedFolder(const fs::path& file, const std::string& included,
                           const fs::path& srcRoot) {
    const fs::path beside = file.parent_path() / included;
    if (fs::exists(beside)) return FolderOf(beside, srcRoot);
    if (fs::exists(srcRoot / included)) return FolderOf(srcRoot / included, srcRoot);
    // A header that does not exist yet still names the folder it is meant for.
    const fs::path named(included);
    if (!named.has_parent_path()) return {};
    const std::string first = named.begin()->string();
    return RankOf(first) ? first : std::string{};
}

}  // namespace

std::vector<std::string> IncludesAgainstTheOrder(const fs::path& srcRootIn) {
    const fs::path srcRoot = fs::weakly_canonical(srcRootIn);
    std::vector<std::string> found;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(srcRoot)) {
        if (!entry.is_directory()) continue;
        const std::string folder = entry.path().filename().string();
        if (!RankOf(folder)) found.push_back("src/" + folder + ": has no place in the layer order");
    }
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());

    static const std::regex includeLine(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    for (const fs::path& file : files) {
        const std::string from = FolderOf(file, srcRoot);
        const auto fromRank = RankOf(from);
        if (!fromRank) continue;  // reported once above
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, includeLine)) continue;
            const std::string included = match[1].str();
            const std::string to = IncludedFolder(file, included, srcRoot);
            if (to.empty() || to == from) continue;
            const auto toRank = RankOf(to);
            if (toRank && *toRank >= *fromRank) continue;  // its own layer or one below
            std::string where = "src/" + file.lexically_relative(srcRoot).string() + ":" +
                                std::to_string(number) + ": includes \"" + included + "\": ";
            if (from == "platform") {
                found.push_back(where + "the engine never includes game code (" + to + ")");
            } else {
                found.push_back(where + to + " is not below " + from + " in the layer order");
            }
        }
    }
    return found;
}

}  // namespace gf::layering
