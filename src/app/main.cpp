// gatefall: the game. `gatefall --help` lists the options.
#include <cstdio>

#include "app/game_app.h"
#include "app/launch_options.h"

// Parses the command line, then either prints the usage text or hands the options to RunGame,
// whose result becomes the exit code; a bad option exits with 2.
int main(int argc, char** argv) {
    gf::LaunchOptions options;
    std::string error;
    if (!gf::ParseLaunchOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "gatefall: %s (gatefall --help lists the options)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(gf::LaunchUsage(), stdout);
        return 0;
    }
    return gf::RunGame(options);
}
