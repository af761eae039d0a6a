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

}

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + std::max(argc, 0));
    std::string program = argc > 0 ? argv[0] : "kaxolin";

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
        options.viewer = *viewer;
        return AppHost::run(options, std::cout, std::cerr);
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
