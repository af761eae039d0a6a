// kaxolin-standin: the local stand-in of the service, for development runs and end-to-end tests.
#include "standin/Server.h"
#include "standin/Services.h"
#include "standin/StandinOptions.h"

#include <iostream>

int main(int argc, char** argv)
{
    auto parsed = standin::StandinOptions::parse(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << "kaxolin-standin: " << parsed.error << "\n\n"
                  << standin::StandinOptions::usage();
        return 2;
    }
    if (parsed.help) {
        std::cout << standin::StandinOptions::usage();
        return 0;
    }
    standin::Server server(parsed.server, parsed.clock);
    for (const auto& rule : parsed.faults)
        server.faults().parseRule(rule);
    standin::Services::addAll(server);
    if (!server.run()) {
        std::cerr << "kaxolin-standin: " << server.failure() << "\n";
        return 1;
    }
    return 0;
}
