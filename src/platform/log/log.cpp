/*
 * Sends lines through one shared spdlog logger and keeps the recent ones in memory. Info and Error
 * first store a line with Keep, then hand it to the logger, which writes to the console and to the
 * files AddFile attached. Errors also raise a running count.
 */
#include "platform/log/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace gf::log {
namespace {

constexpr size_t kKept = 256;

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console;
    std::vector<std::string> errors;
    std::vector<std::string> info;
    size_t errorCount = 0;

    LogState() {
        console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_pattern("%^[%l]%$ %v");
        logger = std::make_shared<spdlog::logger>("gatefall", console);
        logger->set_level(spdlog::level::info);
        // Every line reaches the file as it is written: a crash must not take the log with it.
        logger->flush_on(spdlog::level::trace);
    }
};

// Built on first use, so logging also works from another file's static initialiser.
LogState& State() {
    static LogState state;
    return state;
}

// Drops the oldest line once 256 are held: after 300 errors RecentErrors has the last 256, while
// ErrorCount says 300.
void Keep(std::vector<std::string>& lines, std::string_view line) {
    if (lines.size() >= kKept) lines.erase(lines.begin());
    lines.emplace_back(line);
}

}  // namespace

void Info(std::string_view line) {
    LogState& s = State();
    Keep(s.info, line);
    s.logger->info("{}", line);
}

void Error(std::string_view line) {
    LogState& s = State();
    Keep(s.errors, line);
    ++s.errorCount;
    s.logger->error("{}", line);
}

void AddFile(const std::string& path) {
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        State().logger->sinks().push_back(sink);
    } catch (const spdlog::spdlog_ex& e) {
        Error(fmt::format("cannot open the log file {}: {}", path, e.what()));
    }
}

void SetQuiet(bool quiet) {
    // The level is set on the console sink, not on the logger, so log files and the kept lines
    // still receive information lines.
    State().console->set_level(quiet ? spdlog::level::err : spdlog::level::trace);
}

const std::vector<std::string>& RecentErrors() {
    return State().errors;
}
size_t ErrorCount() {
    return State().errorCount;
}
const std::vector<std::string>& RecentInfo() {
    return State().info;
}

void ClearCaptured() {
    State().errors.clear();
    State().info.clear();
    State().errorCount = 0;
}

}  // namespace gf::log
