// Where a value being read from content came from, and the services reading it may need.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gf {

class Node;
class Reflected;
class TypeInfo;
struct Template;

class ReadContext {
public:
    /// Hands a node path to whoever builds the file; `assign` runs once the node is known and
    /// returns an error message (empty when the node fits).
    using NodeRequest = std::function<void(const std::string& nodePath, const std::string& jsonPath,
                                           std::function<std::string(Node*)> assign)>;
    /// Loads a data asset by its content path; returns nullptr and fills `error` on failure.
    using AssetLoader = std::function<Reflected*(std::string_view assetPath, std::string& error)>;

    explicit ReadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }

    /// Records one error at the current JSON path, as "file: /json/path: message".
    void Error(std::string_view message);
    const std::vector<std::string>& errors() const { return errors_; }
    bool HasErrors() const { return !errors_.empty(); }

    /// Loads a node template by its content path; nullptr with `error` filled on failure.
    using TemplateLoader =
        std::function<const Template*(std::string_view templatePath, std::string& error)>;

    NodeRequest requestNode;
    AssetLoader loadAsset;
    TemplateLoader loadTemplate;

    /// Appends one JSON-pointer step for the life of the scope.
    class Scope {
    public:
        Scope(ReadContext& context, std::string_view key);
        Scope(ReadContext& context, size_t index);
        ~Scope() { context_.path_.resize(length_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& context_;
        size_t length_;
    };

private:
    std::string file_;
    std::string path_;
    std::vector<std::string> errors_;
};

}  // namespace gf
