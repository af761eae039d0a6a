// The entry of the `kaxolin` executable, above every layer: it runs the app (app/AppHost) or,
// asked for single screens (--screen, --list-screens, --help), the screen viewer over every
// area's galleries (viewer/ViewerScreens).
#include "app/AppHost.h"
#include "kit/render/ScreenViewer.h"
#include "viewer/ViewerScreens.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* AppUsage = "without --screen, --list-screens or --help, kaxolin runs the app with the size and run options above;\n"
                                 "  --push-token HEX       the app: a device token the host delivers as a push service would\n"
                                 "  --check-options        (first) only check the other options: end at once, with the message\n"
                                 "                         and status a start would refuse them with, else with status 0\n"
                                 "environment:\n"
                                 "  KAXOLIN_API_ROOT=URL   the service's API root the app talks to, instead of the one of\n"
                                 "                         resources/service.json (https, or http on a loopback address:\n"
                                 "                         the local stand-in, which scripts/run starts and points it at)\n";

// Options that look at single screens rather than run the app.
bool asksForViewer(const std::vector<std::string>& arguments)
{
    return std::ranges::any_of(arguments, [](const std::string& a) {
        return a == "--screen" || a.starts_with("--screen=") || a == "--list-screens" || a == "--help" || a == "-h";
    });
}

// Takes --check-options when it comes first (anywhere else it is a value, or refused as any
// unknown option is); whether it was there.
bool takeCheckOptions(std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments.front() != "--check-options")
        return false;
    arguments.erase(arguments.begin());
    return true;
}

}

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + std::max(argc, 0));
    std::string program = argc > 0 ? argv[0] : "kaxolin";
    // scripts/run asks before it starts the stand-in, so that options the app refuses start nothing.
    const bool onlyCheck = takeCheckOptions(arguments);

    if (!asksForViewer(arguments)) {
        AppHost::Options options;
        if (auto problem = AppHost::takePushToken(arguments, options.pushToken)) {
            std::cerr << program << ": " << *problem << "\n";
            return 2;
        }
        auto viewer = kit::ViewerOptions::parse(arguments);
        if (!viewer.ok()) {
            std::cerr << program << ": " << viewer.error().message.value_or("bad arguments") << "\n"
                      << kit::ViewerOptions::usage(program) << AppUsage;
            return 2;
        }
        if (onlyCheck)
            return 0;
        options.viewer = *viewer;
        return AppHost::run(options, std::cout, std::cerr);
    }
    if (onlyCheck) {
        // As the screen viewer refuses them at its start (a screen's name is looked up later).
        auto viewer = kit::ViewerOptions::parse(arguments);
        if (viewer.ok())
            return 0;
        std::cerr << program << ": " << viewer.error().message.value_or("bad arguments") << "\n"
                  << kit::ViewerOptions::usage(program);
        return 2;
    }

    // The screens load their sample contents from the answer files through their own requests.
    ViewerScreens::install();
    kit::ScreenViewer viewer;
    ViewerScreens::addTo(viewer);
    int status = viewer.run(argc, argv, std::cout, std::cerr);
    if (std::ranges::any_of(arguments, [](const std::string& a) { return a == "--help" || a == "-h"; }))
        std::cout << AppUsage;
    return status;
}
