// The platform log: information and error lines, on spdlog.
//
// Lines go to standard error and, once a data directory is known, to "gatefall.log" in it,
// each written through to the file the moment it is logged.
// Error lines are also counted and the most recent kept, so the test driver can ask for them.
#pragma once

#include <spdlog/fmt/fmt.h>

#include <string>
#include <string_view>
#include <vector>

namespace gf::log {

void Info(std::string_view line);
void Error(std::string_view line);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Info(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Error(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}

/// Also write the log to `path` (appending).
void AddFile(const std::string& path);
/// Only errors reach standard error (headless scripted runs keep stdout and stderr clean).
void SetQuiet(bool quiet);

/// Error lines since start (or since ClearCaptured), the most recent last; at most 256 kept.
const std::vector<std::string>& RecentErrors();
size_t ErrorCount();
/// Information lines kept for tests, the most recent last; at most 256 kept.
const std::vector<std::string>& RecentInfo();
void ClearCaptured();

}  // namespace gf::log
