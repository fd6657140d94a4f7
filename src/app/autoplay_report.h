// The balance report of a batch of bot runs: per level, the win rate and how the runs went
// (time to win, damage taken, deaths and revives, kills, experience and level-ups, ingots, the
// cards taken), as JSON for tools and as one self-contained HTML page for a designer, its plots
// drawn as SVG by the page itself (no script, no network).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gf::autoplay {

/// `runs`: one JSON line each, as `--autoplay` prints them. The summary per level, with the
/// runs themselves.
nlohmann::json SummariseRuns(const std::vector<nlohmann::json>& runs);

/// The page for a summary of SummariseRuns; `title` heads it.
std::string BalancePage(const nlohmann::json& summary, const std::string& title);

/// Where a report named `file` goes: the page (FILE itself when it ends in ".html", else FILE
/// with ".html" for its extension) and the JSON (the other way round).
struct ReportFiles {
    std::string json;
    std::string html;
};
ReportFiles ReportFilesFor(const std::string& file);

/// Writes both files; false with `error` naming the one that could not be written.
bool WriteReport(const std::vector<nlohmann::json>& runs, const std::string& file,
                 const std::string& title, std::string& error);

}  // namespace gf::autoplay
