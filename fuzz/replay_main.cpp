// fuzz_replay TARGET PATH...: feeds every file under each PATH to a fuzz target, as libFuzzer
// would, and says how many it read. A crash stops it with the file named just before.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_targets.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_replay scene|template|anim|data|script PATH...\n");
        return 2;
    }
    const gf::fuzz::Target target = gf::fuzz::Find(argv[1]);
    if (!target) {
        std::fprintf(stderr, "fuzz_replay: no target \"%s\"\n", argv[1]);
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        if (fs::is_regular_file(argv[i])) {
            files.emplace_back(argv[i]);
            continue;
        }
        if (!fs::is_directory(argv[i])) {
            std::fprintf(stderr, "fuzz_replay: %s: no such file or folder\n", argv[i]);
            return 2;
        }
        for (const auto& e : fs::recursive_directory_iterator(argv[i]))
            if (e.is_regular_file()) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::fprintf(stderr, "%s\n", f.c_str());
        std::ifstream in(f, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("fuzz_replay %s: %zu input(s), no crash\n", argv[1], files.size());
    return 0;
}
