/*
 * Builds error lines from the file name and a path that nested scopes extend and cut back, so
 * scopes must end in reverse order.
 */
#include "platform/reflect/read_context.h"

namespace gf {

void ReadContext::Error(std::string_view message) {
    std::string line = file_;
    line += ": ";
    line += path_.empty() ? "/" : path_;
    line += ": ";
    line += message;
    errors_.push_back(std::move(line));
}

// length_ is taken before the step is added, so the destructor can cut it off. Key "a/b~c" appends
// "/a~1b~0c".
ReadContext::Scope::Scope(ReadContext& context, std::string_view key)
    : context_(context), length_(context.path_.size()) {
    context_.path_ += '/';
    // JSON pointer escaping, so a path names a key with '/' or '~' unambiguously.
    for (char c : key) {
        if (c == '~')
            context_.path_ += "~0";
        else if (c == '/')
            context_.path_ += "~1";
        else
            context_.path_ += c;
    }
}

ReadContext::Scope::Scope(ReadContext& context, size_t index)
    : context_(context), length_(context.path_.size()) {
    context_.path_ += '/';
    context_.path_ += std::to_string(index);
}

}  // namespace gf
