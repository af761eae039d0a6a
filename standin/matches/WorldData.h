#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace standin {

// The small name tables the sample world is made from (standin/data/): countries, the syllables and
// endings of team names and the patterns of league names. Read once when the world is made.
class WorldData {
public:
    struct Country {
        std::string id;
        std::string continentId;
        std::string name;
        std::string enName;
        std::string initial;
        int leagueCount = 1; // 1 a top division, 2 and a second one, 3 and a cup
    };
    struct Syllable {
        std::string text;
        std::string pinyin;
    };
    struct Suffix {
        std::string text;
        std::string english;
    };
    // A league name pattern; "%s" stands for the country's name (or English name).
    struct LeaguePattern {
        std::string kind; // "top", "second", "cup" or "intl"
        std::string name;
        std::string shortName;
        std::string enName;
        std::string initial; // international competitions only
    };

    // The folder of the data files in the source tree.
    static std::filesystem::path defaultFolder();
    // Reads the four files of `folder`; throws std::runtime_error naming a missing or damaged file.
    static WorldData load(const std::filesystem::path& folder);

    std::vector<Country> countries;
    std::vector<Syllable> syllables;
    std::vector<Suffix> suffixes;
    std::vector<LeaguePattern> leaguePatterns;
};

}
