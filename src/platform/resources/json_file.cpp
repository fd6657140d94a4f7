/*
 * Parses JSON without letting a syntax error throw, and explains failures by place. ReadJsonFile
 * rules out names and file kinds it cannot read, loads the whole text and hands it to ParseJson.
 * ParseJson tries a plain parse first; if that fails, it parses the same text again with
 * PathTracker listening, whose stack of open containers then shows where reading stopped.
 */
#include "platform/resources/json_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace gf {
namespace {

// Follows the parser through the document so an error can say where it happened: the reader
// itself reports only a byte offset. Runs only after a failed parse, so good files pay nothing.
class PathTracker final : public nlohmann::json_sax<nlohmann::json> {
public:
    // Joins the open levels from the outside in. In {"a": [1, {"b": ?}]} the stack holds key a,
    // index 1 and key b, which gives "/a/1/b". An error outside any container gives "/".
    std::string path() const {
        std::string p;
        for (const Level& l : stack_) {
            if (l.array) {
                p += '/' + std::to_string(l.index);
            } else if (l.hasKey) {
                p += '/';
                // JSON Pointer escaping, so a slash inside a key is not taken for a separator: the
                // key "x/y" becomes "x~1y".
                for (char c : l.key) p += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
            }
        }
        return p.empty() ? "/" : p;
    }
    std::string message;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& k) override {
        // A key is reported only inside an open object, so the stack is not empty here.
        stack_.back().key = k;
        stack_.back().hasKey = true;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        message = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, ..." reads better without the
        // tag.
        if (const size_t tag = message.find("] ");
            message.starts_with("[json.") && tag != std::string::npos)
            message.erase(0, tag + 2);
        // Returning false stops the parse and leaves the stack as it was at the error, ready for
        // path().
        return false;
    }

private:
    struct Level {
        bool array = false;
        size_t index = 0;
        bool hasKey = false;
        std::string key;
    };
    // Runs after a value is complete, so index counts finished elements and names the one being
    // read: in [7, 8, ?] it is 2 when the error comes.
    bool Value() {
        if (!stack_.empty() && stack_.back().array) ++stack_.back().index;
        return true;
    }
    bool Open(bool array) {
        stack_.push_back({array, 0, false, {}});
        return true;
    }
    // The pop must come first: the closed container then counts as one finished value of its
    // parent, which moves the parent's index on.
    bool Close() {
        stack_.pop_back();
        return Value();
    }
    std::vector<Level> stack_;
};

}  // namespace

bool ParseJson(std::string_view text, const std::string& file, nlohmann::json& out,
               std::string& error, bool comments) {
    // With exceptions off, a failed parse returns a discarded value, which the next line tests.
    out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false, comments);
    if (!out.is_discarded()) return true;
    PathTracker tracker;
    // Needs the same comments setting and strictness as the first parse, or it could stop
    // elsewhere or not at all.
    nlohmann::json::sax_parse(text, &tracker, nlohmann::json::input_format_t::json,
                              /*strict=*/true, comments);
    error = file + ": " + tracker.path() + ": not valid JSON: " +
            (tracker.message.empty() ? std::string("unreadable") : tracker.message);
    // Callers get a plain JSON null instead of the discarded marker.
    out = nullptr;
    return false;
}

bool ReadJsonFile(const std::string& fullPath, const std::string& file, nlohmann::json& out,
                  std::string& error, bool comments) {
    namespace fs = std::filesystem;
    // A name with a NUL would open a shorter path than the one asked for.
    if (fullPath.find('\0') != std::string::npos) {
        error = file + ": /: the name holds a NUL character";
        return false;
    }
    std::error_code ec;
    // The error_code overload reports failure without throwing.
    const fs::file_status status = fs::status(fullPath, ec);
    if (ec || !fs::exists(status)) {
        error = file + ": /: cannot open the file";
        return false;
    }
    // Checked before opening, because opening a pipe may block and a directory may open but fail
    // to read.
    if (!fs::is_regular_file(status)) {
        error = file + ": /: not a file (" +
                std::string(fs::is_directory(status) ? "a directory" : "a special file") + ")";
        return false;
    }
    std::ifstream in(fullPath, std::ios::binary);
    std::ostringstream text;
    // Inserting an empty buffer sets the fail state on `text`, not on `in`, which is how an empty
    // file is told from one that did not open.
    if (!in || !(text << in.rdbuf())) {
        // An empty file also lands here; the parser names that case itself.
        if (in && text.str().empty()) return ParseJson("", file, out, error, comments);
        error = file + ": /: cannot read the file";
        return false;
    }
    return ParseJson(text.str(), file, out, error, comments);
}

}  // namespace gf
