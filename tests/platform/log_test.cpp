// The log file holds every line the moment it is written, so a crash loses none of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log/log.h"

namespace gf {
namespace {

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogFile, EveryLineIsInTheFileAsSoonAsItIsWritten) {
    const auto file =
        std::filesystem::temp_directory_path() / ("gf-log-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(file);
    log::AddFile(file.string());
    log::Info("the arena opens");
    EXPECT_NE(Contents(file).find("[info] the arena opens"), std::string::npos);
    log::Error("a crate fell through the floor");
    EXPECT_NE(Contents(file).find("[error] a crate fell through the floor"), std::string::npos);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace gf
