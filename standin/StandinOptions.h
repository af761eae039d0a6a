#pragma once

#include "standin/Clock.h"
#include "standin/Server.h"

#include <string>
#include <vector>

namespace standin {

// The command line of kaxolin-standin.
struct StandinOptions {
    ServerOptions server;
    Clock clock = Clock::real();
    std::vector<std::string> faults; // "OPERATION=KIND[:TIMES]"
    bool help = false;
    std::string error; // set when the command line cannot be read

    static StandinOptions parse(int argc, char** argv);
    static std::string usage();
};

} // namespace standin
