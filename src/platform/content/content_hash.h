// What content a build runs on, as one number: replays recorded on other content are refused,
// since the same input on other levels or other numbers plays out differently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gf {

/// 64-bit FNV-1a. Every byte goes through a bijection of the state, so changing any one byte
/// of the input always changes the value: a fit check for damaged files, not for forgery.
class Fnv1a64 {
public:
    void Add(const void* data, size_t size);
    void Add(const std::string& text) { Add(text.data(), text.size() + 1); }  // with its NUL
    uint64_t value() const { return state_; }

private:
    uint64_t state_ = 0xcbf29ce484222325ull;
};

/// Hashes every regular file under `contentDir` (relative path, size and bytes, in byte order
/// of the paths, so the folder's listing order does not matter) and then the build list.
/// False with `error` naming the file that could not be read.
bool ContentHash(const std::string& contentDir, const std::vector<std::string>& buildList,
                 uint64_t& hash, std::string& error);

/// Sixteen lowercase hex digits.
std::string HashText(uint64_t hash);

}  // namespace gf
