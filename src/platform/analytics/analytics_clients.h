// The two outside services the game reports to: an analytics service (progression events) and
// a social network's app-events service (app activations). The game talks to these interfaces;
// the default implementations append JSON lines to "analytics.jsonl" in the data directory.
#pragma once

#include <cstdio>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace gf {

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void Initialize() = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, std::string_view name) = 0;
};

class SocialClient {
public:
    virtual ~SocialClient() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual void ActivateApp() = 0;
};

/// One JSON object a line, appended and flushed at once; shared by both default clients.
class JsonLinesFile {
public:
    JsonLinesFile() = default;
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    /// An empty path writes nothing.
    void Open(const std::string& path);
    /// Appends `event` with a "time" stamp (milliseconds since the epoch).
    void Write(const nlohmann::json& event);
    /// The lines written in this run, without their time stamps (the last 256), for queries.
    const std::vector<std::string>& written() const { return written_; }

private:
    std::vector<std::string> written_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    std::string path_;
};

class JsonLinesAnalytics final : public AnalyticsClient {
public:
    explicit JsonLinesAnalytics(JsonLinesFile& out) : out_(out) {}
    void Initialize() override;
    void NewProgressionEvent(ProgressionStatus status, std::string_view name) override;

private:
    JsonLinesFile& out_;
};

class JsonLinesSocial final : public SocialClient {
public:
    explicit JsonLinesSocial(JsonLinesFile& out) : out_(out) {}
    bool IsInitialized() const override { return initialized_; }
    void Initialize() override;
    void ActivateApp() override;

private:
    JsonLinesFile& out_;
    bool initialized_ = false;
};

}  // namespace gf
