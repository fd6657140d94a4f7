// Reading JSON text and files so that no input can abort the game: every failure (bad syntax, a
// number too big for a double, a file that is a directory, an unreadable file) becomes one line
// "file: /json/path: message", the path being where in the document the reader stopped.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace gf {

/// Parses `text`; `file` only names it in the error. Comments are allowed when `comments`.
bool ParseJson(std::string_view text, const std::string& file, nlohmann::json& out,
               std::string& error, bool comments = true);

/// Reads and parses the file at `fullPath`; `file` names it in the error.
bool ReadJsonFile(const std::string& fullPath, const std::string& file, nlohmann::json& out,
                  std::string& error, bool comments = true);

}  // namespace gf
