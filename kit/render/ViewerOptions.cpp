/*
 * Turns the viewer's command line into a ViewerOptions value and holds its help text. parse()
 * walks the arguments once, letting an option that needs a value take the argument after it,
 * checks numbers and sizes through number() and phoneSize(), and stops with an Error at the first
 * bad one. The rule between two options is checked after the walk.
 */
#include "kit/render/ViewerOptions.h"

#include "kit/ui/Screen.h"

#include <charconv>
#include <cmath>

namespace kit {

namespace {

constexpr const char* ViewerErrorDomain = "kit.ViewerOptions";

Error bad(std::string message)
{
    return Error { ViewerErrorDomain, 1, std::move(message) };
}

std::optional<double> number(const std::string& text)
{
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "2x" stops early and is refused. from_chars also reads
    // "inf" and "nan", which the last test turns away.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<Size> phoneSize(const std::string& text)
{
    // Splits at the first x, so "320x568x2" leaves "568x2" as the height, which number() refuses.
    auto x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    auto width = number(text.substr(0, x));
    auto height = number(text.substr(x + 1));
    if (!width || !height)
        return std::nullopt;
    // Compared as numbers, not as text, so "320.0x568" is found as 320 x 568.
    for (Size size : Screen::SupportedSizes) {
        if (size.width == *width && size.height == *height)
            return size;
    }
    return std::nullopt;
}

}

Result<ViewerOptions> ViewerOptions::parse(const std::vector<std::string>& arguments)
{
    ViewerOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // Moves i onto the value, so the loop's own step then passes over it. The next argument is
        // taken whatever it looks like: "--screen --headless" asks for a screen named
        // "--headless".
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };
        // arg still refers to the option after value() has moved i, so the message names the
        // option and not its value.
        auto needs = [&](const char* what) { return bad(arg + " needs " + what); };
        if (arg == "--help" || arg == "-h") {
            // The walk goes on after this, so a bad argument later still gives an error.
            options.help = true;
        } else if (arg == "--list-screens") {
            options.listScreens = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--virtual-time") {
            options.virtualTime = true;
        } else if (arg == "--screen") {
            auto v = value();
            if (!v || v->empty())
                return needs("a screen name");
            options.screen = *v;
        } else if (arg == "--size") {
            auto v = value();
            auto size = v ? phoneSize(*v) : std::nullopt;
            if (!size)
                return needs("one of 320x568, 375x667, 414x736, 320x480");
            options.size = *size;
        } else if (arg == "--scale" || arg == "--snapshot-scale") {
            auto v = value();
            auto scale = v ? number(*v) : std::nullopt;
            if (!scale || (*scale != 1 && *scale != 2 && *scale != 3))
                return needs("1, 2 or 3 pixels a point");
            if (arg == "--scale")
                options.windowScale = *scale;
            else
                options.snapshotScale = *scale;
        } else if (arg == "--seconds") {
            auto v = value();
            auto seconds = v ? number(*v) : std::nullopt;
            // A minus sign parses, so negative times are refused here; 0 is allowed.
            if (!seconds || *seconds < 0)
                return needs("a number of seconds (0 or more)");
            options.seconds = *seconds;
        } else if (arg == "--snapshot") {
            auto v = value();
            if (!v || v->empty())
                return needs("a file name");
            options.snapshot = std::filesystem::path(*v);
        } else {
            return bad("unknown argument " + arg);
        }
    }
    // Checked after the loop so that the two options may come in either order.
    if (options.virtualTime && !options.headless)
        return bad("--virtual-time runs headless only: add --headless");
    return options;
}

// The defaults and sizes are written out by hand, so they must be kept in step with the fields of
// ViewerOptions and with Screen::SupportedSizes.
std::string ViewerOptions::usage(const std::string& program)
{
    return "usage: " + program + " [options]\n"
                                 "  --screen NAME          the root screen to show (default: the first; see --list-screens)\n"
                                 "  --list-screens         print the names of the screens and stop\n"
                                 "  --size WxH             the phone: 320x568 (default), 375x667, 414x736 or 320x480\n"
                                 "  --scale N              window pixels a point: 1, 2 or 3 (default: 2 when the window fits\n"
                                 "                         the display at 2, else 1)\n"
                                 "  --headless             no window: run, then write the snapshot\n"
                                 "  --seconds S            headless: run S seconds; with a window: close after S seconds\n"
                                 "  --virtual-time         headless: time jumps from timer to timer instead of passing\n"
                                 "  --snapshot FILE        write a PNG of the screen at the end\n"
                                 "  --snapshot-scale N     pixels a point of the snapshot: 2 (default), 1 or 3\n"
                                 "  --help                 print this\n";
}

}
