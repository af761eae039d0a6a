#include "standin/StandinOptions.h"

#include "standin/Faults.h"

#include <charconv>
#include <optional>

namespace standin {

namespace {

// The whole text has to be the number: "80x" stops at the x and fails, as do an empty text, a
// leading space and a value too large for T.
template<typename T>
bool number(const std::string& text, T& into)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), into);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string StandinOptions::usage()
{
    return "usage: kaxolin-standin [options]\n"
           "  --port N             port on 127.0.0.1 (0, the default, picks a free one and prints it)\n"
           "  --host ADDRESS       address to listen on (default 127.0.0.1)\n"
           "  --data DIR           keep the state in DIR across restarts (default: memory only)\n"
           "  --seed N             seed of the sample data (default 1)\n"
           "  --config FILE        the shared service values (default: resources/service.json)\n"
           "  --token-lifetime S   seconds an access token lives (default 7200)\n"
           "  --clock-factor F     run the stand-in's clock F times faster than real time (with a\n"
           "                       large F matches play out in minutes)\n"
           "  --clock-start S      start the stand-in's clock at S seconds since 1970 (UTC); it\n"
           "                       runs on from there (a world at a chosen hour of the day)\n"
           "  --density F          F times the normal ~55 matches a day (at a quiet hour the\n"
           "                       normal world may have only a match or two being played)\n"
           "  --verify-code CODE   hand out this verification code instead of random ones (which\n"
           "                       are printed on the console: no SMS or mail is sent)\n"
           "  --fault OP=KIND[:N]  answer OP (\"v1/user/login\", \"user/login\" or \"*\") with KIND\n"
           "                       (777, 888, INVALID_TOKEN, 401 or a plain 503 page), N times\n"
           "                       or always\n"
           "  --no-answer-cache    compute every answer afresh (answers of reading operations are\n"
           "                       otherwise kept until the world changes or the second ends)\n"
           "  --quiet              print nothing but errors\n"
           "  --help               this text\n";
}

StandinOptions StandinOptions::parse(int argc, char** argv)
{
    StandinOptions options;
    // Set before the walk so that --no-answer-cache can turn it off.
    options.server.answerCache = true;
    std::string configFile = ServiceConfig::defaultFile().string();
    double factor = 1;
    std::optional<double> clockStart;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument whatever it looks like, and moves i so that the loop does not
        // read it as an option: "--clock-factor -2" is a bad clock factor, not an unknown option.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                options.error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--no-answer-cache") {
            options.server.answerCache = false;
        } else if (arg == "--quiet") {
            options.server.quiet = true;
        } else if (arg == "--port") {
            if (value(text) && (!number(text, options.server.port) || options.server.port < 0 || options.server.port > 65535))
                options.error = "bad port: " + text;
        } else if (arg == "--host") {
            // The result can be ignored: a missing value has set `error`, which the check after
            // the chain acts on.
            value(options.server.host);
        } else if (arg == "--data") {
            if (value(text))
                options.server.dataDir = text;
        } else if (arg == "--seed") {
            if (value(text) && !number(text, options.server.seed))
                options.error = "bad seed: " + text;
        } else if (arg == "--config") {
            value(configFile);
        } else if (arg == "--token-lifetime") {
            if (value(text) && (!number(text, options.server.tokenLifetime) || options.server.tokenLifetime <= 0))
                options.error = "bad token lifetime: " + text;
        } else if (arg == "--clock-factor") {
            // Written as !(factor > 0) so that "nan", which from_chars accepts, is refused: an
            // ordered comparison with it is false.
            if (value(text) && (!number(text, factor) || !(factor > 0)))
                options.error = "bad clock factor: " + text;
        } else if (arg == "--clock-start") {
            double start = 0;
            // A missing value also reaches the else branch and stores 0, but `error` is set by
            // then and parse() returns before the clock is touched.
            if (value(text) && (!number(text, start) || !(start >= 0) || start > 1e11))
                options.error = "bad clock start: " + text;
            else
                clockStart = start;
        } else if (arg == "--density") {
            if (value(text) && (!number(text, options.server.matchDensity) || !(options.server.matchDensity > 0) || options.server.matchDensity > 100))
                options.error = "bad density: " + text;
        } else if (arg == "--verify-code") {
            value(options.server.fixedVerifyCode);
        } else if (arg == "--fault") {
            if (value(text)) {
                // The probe only tests the rule and is then dropped; the options keep the text
                // itself.
                Faults probe;
                if (!probe.parseRule(text))
                    options.error = "bad fault: " + text;
                else
                    options.faults.push_back(text);
            }
        } else {
            options.error = "unknown option: " + arg;
        }
        if (!options.error.empty())
            return options;
    }
    // The start has to be set after this assignment, which replaces the whole clock and would lose
    // it.
    options.clock = Clock::real(factor);
    if (clockStart)
        options.clock.set(*clockStart);
    // Only the last --config is read; with none given, the default file has to be readable.
    auto config = ServiceConfig::load(configFile);
    if (!config) {
        options.error = "cannot read the service values in " + configFile;
        return options;
    }
    options.server.config = *config;
    return options;
}

} // namespace standin
