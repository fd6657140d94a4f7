/*
 * Reduces a content folder and a build list to one 64-bit value. ContentHash lists the regular
 * files, sorts their relative paths, feeds each path, its bytes and its size to Fnv1a64, and then
 * adds the build list in the order given. The caller's hash is written only on success.
 */
#include "platform/content/content_hash.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace gf {

// The state carries over between calls, so data added in pieces hashes the same as in one call.
void Fnv1a64::Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint64_t h = state_;
    for (size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 0x100000001b3ull;
    }
    state_ = h;
}

bool ContentHash(const std::string& contentDir, const std::vector<std::string>& buildList,
                 uint64_t& hash, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path root(contentDir);
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            files.push_back(it->path().lexically_relative(root).generic_string());
    if (ec) {
        error = "content " + contentDir + ": cannot be listed: " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());

    Fnv1a64 h;
    std::array<char, 1 << 16> buffer{};
    for (const std::string& name : files) {
        std::ifstream in(root / name, std::ios::binary);
        if (!in) {
            error = "content " + (root / name).string() + ": cannot be read";
            return false;
        }
        h.Add(name);
        uint64_t size = 0;
        // The last read normally comes up short and sets the fail bit, so gcount tells how many
        // bytes to hash. An empty file adds none.
        while (in) {
            in.read(buffer.data(), buffer.size());
            const auto got = static_cast<size_t>(in.gcount());
            h.Add(buffer.data(), got);
            size += got;
        }
        // Reaching the end sets the fail bit too, so bad() is what tells a real read error apart.
        if (in.bad()) {
            error = "content " + (root / name).string() + ": read failed";
            return false;
        }
        // The size after the bytes keeps a byte moved from one file's end to the next's start
        // from hashing the same.
        unsigned char bytes[8];
        // Lowest byte first, whatever the machine's byte order: a size of 258 gives 2, 1 and six
        // zeros.
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(size >> (8 * i));
        h.Add(bytes, sizeof bytes);
    }
    for (const std::string& scene : buildList) h.Add(scene);
    hash = h.value();
    return true;
}

std::string HashText(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace gf
