/*
 * Reduces the JSON results of bot runs to statistics per level and renders those statistics as an
 * HTML page with a table and SVG bar plots. SummariseRuns groups the runs and builds the summary;
 * BalancePage works from that summary alone, so the keys one writes must match the keys the other
 * reads. WriteReport calls both in that order and stores the two texts in the pair of files
 * ReportFilesFor picks. Nothing is kept between calls.
 */
#include "app/autoplay_report.h"

#include <spdlog/fmt/fmt.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

namespace gf::autoplay {
namespace {

using Json = nlohmann::json;

/// The figures of a run that the report sums up, in the order of the page's table.
constexpr const char* kFigures[] = {"damageTaken", "deaths",   "revives", "kills",
                                    "experience",  "levelUps", "ingots"};

// With no values the figures are null rather than 0, so the table can tell "no win" from "won in
// no time"; "values" stays an array either way, because the plots read it. Values 2, 4 and 9 give
// mean 5, min 2, max 9.
Json Stats(const std::vector<double>& values) {
    if (values.empty())
        return {{"mean", nullptr}, {"min", nullptr}, {"max", nullptr}, {"values", Json::array()}};
    double sum = 0.0;
    for (double v : values) sum += v;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return {{"mean", sum / static_cast<double>(values.size())},
            {"min", *lo},
            {"max", *hi},
            {"values", values}};
}

// A missing or non-numeric field counts as 0. Such a run still enters the means of its level, and
// one without a level number is grouped under level 0.
double Number(const Json& run, const char* field) {
    const auto it = run.find(field);
    return it != run.end() && it->is_number() ? it->get<double>() : 0.0;
}

// Works character by character on the input, so the ampersands it adds are not escaped again. The
// double quote is covered as well as the tag characters.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

/// A round step for an axis running from 0 to `top`, about five ticks.
double TickStep(double top) {
    // Written as a negated comparison so that NaN is caught along with zero; the logarithm below
    // needs a positive number. Plots whose values are all 0 end up here.
    if (!(top > 0.0)) return 1.0;
    const double raw = top / 5.0;
    // The power of ten at or below the raw step, which the loop then scales to the first round
    // multiple that is large enough. For a top of 120, raw is 24 and power 10, so 10 and 20 are
    // too small and the step is 25.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    return 10.0 * power;
}

// Whole numbers, within a tiny tolerance, lose their decimals and others keep two: 3.0 becomes "3"
// and 2.5 becomes "2.50".
std::string Format(double v) {
    if (std::abs(v - std::round(v)) < 1e-9)
        return fmt::format("{}", static_cast<long long>(std::round(v)));
    return fmt::format("{:.2f}", v);
}

/// One plot: per level, a bar for each series' mean (side by side), and with `dots` every run's
/// value as a dot over its bar. `values[s][l]` holds series s's values for level l.
struct Series {
    std::string name;
    // Goes into the SVG fill attribute as it stands, without Escape.
    std::string colour;
    // Needs one inner list for each entry of the plot's level labels, since Plot indexes it by
    // level without a check. An inner list may be empty.
    std::vector<std::vector<double>> values;  // per level
};

// A positive `fixedTop` pins the axis; otherwise the axis is fitted to the largest single value of
// all series, not the largest mean, so that the dots fit too.
std::string Plot(const std::string& title, const std::string& unit,
                 const std::vector<std::string>& levels, const std::vector<Series>& series,
                 bool dots, double fixedTop = 0.0) {
    constexpr double kW = 720, kH = 260, kLeft = 56, kRight = 16, kTop = 34, kBottom = 40;
    double top = fixedTop;
    if (top <= 0.0)
        for (const Series& s : series)
            for (const auto& vs : s.values)
                for (double v : vs) top = std::max(top, v);
    const double step = TickStep(top);
    // Rounds the axis up to a whole number of steps, and to at least one step so that the division
    // by `top` below is never by zero. A largest value of 37 gives step 10 and top 40.
    if (fixedTop <= 0.0) top = std::max(step, std::ceil(top / step) * step);
    const double plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
    // SVG's y grows downward, so 0 maps to the bottom of the plot (34 + 186 = 220) and `top` to
    // 34. The clamp keeps bars and dots inside the frame.
    auto y = [&](double v) { return kTop + plotH - plotH * std::clamp(v / top, 0.0, 1.0); };
    std::string svg = fmt::format(
        "<svg viewBox=\"0 0 {0} {1}\" width=\"{0}\" "
        "height=\"{1}\" role=\"img\"><title>{2}</title>"
        "<text x=\"{3}\" y=\"20\" class=\"t\">{2}</text>",
        kW, kH, Escape(title), kLeft);
    // The small slack keeps the topmost grid line when repeated adding of `step` lands just above
    // `top`.
    for (double t = 0.0; t <= top + 1e-9; t += step) {
        svg += fmt::format(
            "<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" class=\"g\"/>"
            "<text x=\"{3}\" y=\"{4:.1f}\" class=\"a\" text-anchor=\"end\">{5}</text>",
            kLeft, kW - kRight, y(t), kLeft - 6, y(t) + 4, Format(t));
    }
    // The height is passed twice because the caption is rotated about its own anchor point.
    svg += fmt::format(
        "<text x=\"14\" y=\"{:.1f}\" class=\"a\" transform=\"rotate(-90 14 {:.1f})\" "
        "text-anchor=\"middle\">{}</text>",
        kTop + plotH / 2, kTop + plotH / 2, Escape(unit));
    const double slot = plotW / static_cast<double>(std::max<size_t>(levels.size(), 1));
    // Bars share 70% of a level's slot, leaving 15% free on each side. With four levels a slot is
    // 648 / 4 = 162 pixels, and two series get 56.7 each. Both divisors are at least 1, so an
    // empty report still draws its axes.
    const double barW = slot * 0.7 / static_cast<double>(std::max<size_t>(series.size(), 1));
    for (size_t l = 0; l < levels.size(); ++l) {
        const double x0 = kLeft + slot * static_cast<double>(l) + slot * 0.15;
        svg += fmt::format(
            "<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"a\" text-anchor=\"middle\">{}</text>",
            kLeft + slot * (static_cast<double>(l) + 0.5), kH - kBottom + 18, Escape(levels[l]));
        for (size_t s = 0; s < series.size(); ++s) {
            const std::vector<double>& vs = series[s].values[l];
            // A level without values, such as time to win where no run won, leaves a gap; this
            // also keeps the mean from dividing by zero.
            if (vs.empty()) continue;
            double sum = 0.0;
            for (double v : vs) sum += v;
            const double mean = sum / static_cast<double>(vs.size());
            const double x = x0 + barW * static_cast<double>(s);
            // A rect hangs from its top left corner, so its height is the distance from the mean
            // down to the zero line. Bars are paler under dots to keep the dots readable.
            svg += fmt::format(
                "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\" "
                "fill-opacity=\"{}\"><title>{} {}: mean {}</title></rect>",
                x, y(mean), barW * 0.9, kTop + plotH - y(mean), series[s].colour, dots ? 0.35 : 0.9,
                Escape(levels[l]), Escape(series[s].name), Format(mean));
            if (!dots) continue;
            // The runs spread across the bar, so equal values stay apart.
            for (size_t i = 0; i < vs.size(); ++i) {
                // Places the first run at 15% of the bar's width and the last at 85%; a lone run
                // sits in the middle. Three runs land at 15%, 50% and 85%.
                const double spread =
                    vs.size() > 1 ? static_cast<double>(i) / static_cast<double>(vs.size() - 1)
                                  : 0.5;
                svg +=
                    fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"2.6\" fill=\"{}\"/>",
                                x + barW * 0.9 * (0.15 + 0.7 * spread), y(vs[i]), series[s].colour);
            }
        }
    }
    if (series.size() > 1) {
        double lx = kW - kRight - 150.0 * static_cast<double>(series.size());
        for (const Series& s : series) {
            svg += fmt::format(
                "<rect x=\"{:.1f}\" y=\"10\" width=\"12\" height=\"12\" fill=\"{}\"/>"
                "<text x=\"{:.1f}\" y=\"20\" class=\"a\">{}</text>",
                lx, s.colour, lx + 16, Escape(s.name));
            lx += 150.0;
        }
    }
    return svg + "</svg>\n";
}

}  // namespace

Json SummariseRuns(const std::vector<Json>& runs) {
    // The map keeps the levels in ascending order, which the table and plots inherit. The pointers
    // refer into `runs`, which outlives them.
    std::map<int, std::vector<const Json*>> byLevel;
    for (const Json& run : runs) byLevel[static_cast<int>(Number(run, "level"))].push_back(&run);
    Json levels = Json::array();
    int wins = 0;
    for (const auto& [level, list] : byLevel) {
        Json entry = {{"level", level}, {"runs", list.size()}};
        std::map<std::string, int> results, cards;
        std::vector<double> timeToWin;
        std::map<std::string, std::vector<double>> figures;
        for (const Json* run : list) {
            const std::string result = run->value("result", std::string("error"));
            ++results[result];
            // Only wins add a time, so this list can be shorter than the level's run count.
            if (result == "win") timeToWin.push_back(Number(*run, "time"));
            for (const char* f : kFigures) figures[f].push_back(Number(*run, f));
            if (const auto it = run->find("cards"); it != run->end() && it->is_array())
                for (const Json& card : *it)
                    if (card.is_string()) ++cards[card.get<std::string>()];
        }
        // Looks before indexing, because operator[] would add a "win" entry of 0 to the results
        // stored below.
        const int won = results.count("win") ? results["win"] : 0;
        wins += won;
        entry["wins"] = won;
        entry["winRate"] = static_cast<double>(won) / static_cast<double>(list.size());
        entry["results"] = results;
        entry["timeToWin"] = Stats(timeToWin);
        for (const char* f : kFigures) entry[f] = Stats(figures[f]);
        entry["cards"] = cards;
        levels.push_back(std::move(entry));
    }
    return {{"runs", runs.size()}, {"wins", wins}, {"levels", levels}, {"perRun", runs}};
}

// `summary` must have the shape SummariseRuns gives it: the lookups on the const JSON do not check
// for a missing key.
std::string BalancePage(const Json& summary, const std::string& title) {
    std::vector<std::string> labels;
    // Gathers one list per level in the order of the labels, as Plot requires. With `winsOnly` the
    // field name is ignored and the winning times are read instead.
    auto column = [&](const char* field, bool winsOnly = false) {
        std::vector<std::vector<double>> out;
        for (const Json& level : summary["levels"]) {
            const Json& values = level[winsOnly ? "timeToWin" : field]["values"];
            out.push_back(values.get<std::vector<double>>());
        }
        return out;
    };
    for (const Json& level : summary["levels"])
        labels.push_back("L" + std::to_string(level["level"].get<int>()));
    std::vector<std::vector<double>> winRate;
    // One percentage per level, so the mean Plot takes is the rate itself: 3 wins in 4 runs give
    // 75.
    for (const Json& level : summary["levels"])
        winRate.push_back({100.0 * level["winRate"].get<double>()});

    // Doubled braces are fmt's way to print a single literal brace in the CSS.
    std::string html = fmt::format(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>{0}</title>\n"
        "<style>body{{font:14px/1.4 sans-serif;margin:24px;color:#222;background:#fafafa}}"
        "h1{{font-size:22px}}table{{border-collapse:collapse;margin:12px 0}}"
        "td,th{{border:1px solid #ccc;padding:3px 8px;text-align:right}}th{{background:#eee}}"
        "svg{{background:#fff;border:1px solid #ddd;margin:8px 8px 0 0}}"
        ".t{{font:bold 14px sans-serif}}.a{{font:11px sans-serif;fill:#444}}"
        ".g{{stroke:#e4e4e4}}.plots{{display:flex;flex-wrap:wrap}}</style></head><body>\n"
        "<h1>{0}</h1>\n<p>{1} runs, {2} won. Every run is one level played by the bot through the "
        "player's input on one seed; dots are runs, bars their mean.</p>\n",
        Escape(title), summary["runs"].get<size_t>(), summary["wins"].get<int>());

    html +=
        "<table><tr><th>level</th><th>runs</th><th>win rate</th><th>time to win (s)</th>"
        "<th>damage taken</th><th>deaths</th><th>revives</th><th>kills</th><th>experience</th>"
        "<th>level-ups</th><th>ingots</th></tr>\n";
    // Rounds to one decimal before Format, so 12.96 shows as "13" and 12.34 as "12.30"; a null
    // mean shows as a dash.
    auto mean = [](const Json& stats) {
        return stats["mean"].is_null()
                   ? std::string("–")
                   : Format(std::round(stats["mean"].get<double>() * 10.0) / 10.0);
    };
    for (const Json& level : summary["levels"]) {
        html += fmt::format("<tr><td>{}</td><td>{}</td><td>{:.0f}%</td><td>{}</td>",
                            level["level"].get<int>(), level["runs"].get<size_t>(),
                            100.0 * level["winRate"].get<double>(), mean(level["timeToWin"]));
        // The order of kFigures must match the header cells above, from damage taken to ingots.
        for (const char* f : kFigures) html += "<td>" + mean(level[f]) + "</td>";
        html += "</tr>\n";
    }
    html += "</table>\n<div class=\"plots\">\n";
    html += Plot("Win rate", "% of runs", labels, {{"won", "#2e7d32", winRate}}, false, 100.0);
    html +=
        Plot("Time to win", "game seconds", labels, {{"time", "#1565c0", column("", true)}}, true);
    html += Plot("Damage taken", "health points", labels,
                 {{"damage", "#c62828", column("damageTaken")}}, true);
    html +=
        Plot("Deaths and revives", "per run", labels,
             {{"deaths", "#6a1b9a", column("deaths")}, {"revives", "#ef6c00", column("revives")}},
             false);
    html += Plot("Kills", "enemies", labels, {{"kills", "#37474f", column("kills")}}, true);
    html += Plot("Experience", "points", labels, {{"experience", "#00838f", column("experience")}},
                 true);
    html += Plot("Level-ups", "upgrade choices", labels,
                 {{"level-ups", "#558b2f", column("levelUps")}}, true);
    html +=
        Plot("Ingots collected", "ingots", labels, {{"ingots", "#f9a825", column("ingots")}}, true);
    html += "</div>\n<h2>Cards taken</h2>\n";
    // Collects the card names of all levels first, so that each row has the same columns in sorted
    // order; a card not taken on a level shows 0. The map serves as a set.
    std::map<std::string, bool> names;
    for (const Json& level : summary["levels"])
        for (const auto& [name, count] : level["cards"].items()) names[name] = true;
    if (names.empty()) {
        html += "<p>No card was taken in these runs.</p>\n";
    } else {
        html += "<table><tr><th>level</th>";
        for (const auto& [name, _] : names) html += "<th>" + Escape(name) + "</th>";
        html += "</tr>\n";
        for (const Json& level : summary["levels"]) {
            html += fmt::format("<tr><td>{}</td>", level["level"].get<int>());
            for (const auto& [name, _] : names)
                html += fmt::format("<td>{}</td>", level["cards"].value(name, 0));
            html += "</tr>\n";
        }
        html += "</table>\n";
    }
    return html + "</body></html>\n";
}

// "out.html" gives out.json and out.html; "out" gives the JSON the bare name and the page
// out.html.
ReportFiles ReportFilesFor(const std::string& file) {
    std::filesystem::path path(file);
    std::filesystem::path other = path;
    if (path.extension() == ".html") return {other.replace_extension(".json").string(), file};
    return {file, other.replace_extension(".html").string()};
}

bool WriteReport(const std::vector<Json>& runs, const std::string& file, const std::string& title,
                 std::string& error) {
    const ReportFiles files = ReportFilesFor(file);
    const Json summary = SummariseRuns(runs);
    // Both texts are built before either file is opened. The JSON goes first and a failure ends
    // the loop, so it may be left on disk without its page.
    for (const auto& [name, text] : {std::pair{files.json, summary.dump(1) + "\n"},
                                     std::pair{files.html, BalancePage(summary, title)}}) {
        std::ofstream out(name, std::ios::binary);
        out << text;
        if (!out.good()) return error = "cannot write the report " + name, false;
    }
    return true;
}

}  // namespace gf::autoplay
