// The two outside services the game reports to: an analytics service (progression events) and
// a social network's app-events service (app activations). The game talks to these interfaces;
// the default implementations append JSON lines to "analytics.jsonl" in the data directory.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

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
    void Write(const std::string& jsonObjectWithoutTime);

private:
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
