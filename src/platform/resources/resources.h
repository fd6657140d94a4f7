// Content by path: data assets (content/data/PATH.json), whole folders of them, and node
// templates (content/templates/PATH.json). Everything loaded is cached for the app's life.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/asset.h"

namespace gf {

/// A node tree authored once and cloned into scenes.
struct Template {
    std::string path;  // content path, without ".json"
    std::string file;  // file name for error messages
    nlohmann::json root;
};

class Resources {
public:
    explicit Resources(std::string contentDir);

    const std::string& contentDir() const { return contentDir_; }

    /// The data asset at `path`, of any type; nullptr with `error` filled when it cannot be had.
    Asset* LoadAsset(std::string_view path, std::string& error);

    template <class T>
    T* Load(std::string_view path) {
        std::string error;
        return dynamic_cast<T*>(LoadAssetLogged(path, error));
    }

    /// Every asset of type T in a folder (not its subfolders), in file-name order.
    template <class T>
    std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (Asset* a : LoadFolder(folder))
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    std::vector<Asset*> LoadFolder(std::string_view folder);

    const Template* LoadTemplate(std::string_view path, std::string& error);

    /// A relative name inside the content folder: no climbing out, no control characters.
    static bool IsContentPath(std::string_view path);

    /// Reads and parses a JSON file under the content folder; fills `error` on failure.
    bool ReadJson(const std::string& relativeFile, nlohmann::json& out, std::string& error) const;

    /// Errors that reading assets produced, each "file: /path: message" (kept for validation).
    const std::vector<std::string>& assetErrors() const { return assetErrors_; }

private:
    Asset* LoadAssetLogged(std::string_view path, std::string& error);

    std::string contentDir_;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
    std::map<std::string, std::string, std::less<>> failedAssets_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::vector<std::string> assetErrors_;
};

}  // namespace gf
