/*
 * Records the game's service events as JSON lines. Both clients only build a small object naming
 * their service and hand it to the JsonLinesFile they share by reference, which must outlive them.
 * That file keeps a copy in memory and then appends a stamped one to disk.
 */
#include "platform/analytics/analytics_clients.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace gf {

JsonLinesFile::~JsonLinesFile() {
    if (file_) std::fclose(file_);
}

// Only remembers the path; the first Write opens the file. Clearing `failed_` gives a new path a
// fresh try after an earlier failure.
void JsonLinesFile::Open(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    failed_ = false;
    path_ = path;
}

void JsonLinesFile::Write(const nlohmann::json& event) {
    // The memory copy comes before the path and failure checks, so written() works without a file.
    // At 256 lines the oldest makes room.
    if (written_.size() >= 256) written_.erase(written_.begin());
    written_.push_back(event.dump());
    if (path_.empty() || failed_) return;
    if (!file_) file_ = std::fopen(path_.c_str(), "a");
    if (!file_) {
        // The services are fire-and-forget: a file that cannot be written costs one line.
        failed_ = true;
        log::Error("analytics file {} cannot be written; events are dropped", path_);
        return;
    }
    nlohmann::json stamped = event;
    stamped["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    const std::string text = stamped.dump();
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

namespace {

const char* StatusName(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enum, since each named status returns above.
    return "start";
}

}  // namespace

void JsonLinesAnalytics::Initialize() {
    out_.Write({{"service", "analytics"}, {"event", "initialize"}});
}

void JsonLinesAnalytics::NewProgressionEvent(ProgressionStatus status, std::string_view name) {
    out_.Write({{"service", "analytics"}, {"status", StatusName(status)}, {"name", name}});
}

void JsonLinesSocial::Initialize() {
    initialized_ = true;
    out_.Write({{"service", "social"}, {"event", "initialize"}});
}

void JsonLinesSocial::ActivateApp() {
    out_.Write({{"service", "social"}, {"event", "activate"}});
}

}  // namespace gf
