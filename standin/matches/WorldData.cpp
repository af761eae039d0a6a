/*
 * Fills a WorldData from four text tables, one vector per table. records() drops blank and "#"
 * lines and splits the rest, and load() checks each row's field count before it copies the fields
 * by position. An exception ends the load at the first table that cannot be opened or row of the
 * wrong width, so a half-filled object is not returned.
 */
#include "standin/matches/WorldData.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace standin {

namespace {

// The lines of a data file that are neither empty nor comments, split at `separator`.
std::vector<std::vector<std::string>> records(const std::filesystem::path& file, char separator)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read the data file " + file.string());
    std::vector<std::vector<std::string>> result;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        // A separator at the very end of a line adds no empty field: "a|b|" gives two fields,
        // while "a||b" gives three with the middle one empty.
        while (std::getline(stream, field, separator))
            fields.push_back(field);
        result.push_back(std::move(fields));
    }
    return result;
}

[[noreturn]] void damaged(const std::filesystem::path& file)
{
    throw std::runtime_error("damaged data file " + file.string());
}

}

std::filesystem::path WorldData::defaultFolder()
{
#ifdef KAXOLIN_STANDIN_DATA_DIR
    return KAXOLIN_STANDIN_DATA_DIR;
#else
    // This file lives in standin/matches/; the data beside it in standin/data/.
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
#endif
}

WorldData WorldData::load(const std::filesystem::path& folder)
{
    WorldData data;
    auto countries = folder / "countries.txt";
    for (auto& fields : records(countries, '|')) {
        if (fields.size() != 6)
            damaged(countries);
        data.countries.push_back({ fields[0], fields[1], fields[2], fields[3], fields[4], std::stoi(fields[5]) });
    }
    auto syllables = folder / "team_syllables.txt";
    for (auto& fields : records(syllables, ' ')) {
        if (fields.size() != 2)
            damaged(syllables);
        data.syllables.push_back({ fields[0], fields[1] });
    }
    auto suffixes = folder / "team_suffixes.txt";
    for (auto& fields : records(suffixes, '|')) {
        if (fields.size() != 2)
            damaged(suffixes);
        data.suffixes.push_back({ fields[0], fields[1] });
    }
    auto leagues = folder / "league_names.txt";
    for (auto& fields : records(leagues, '|')) {
        // The count is tested first, so fields[0] exists when it is compared. An "intl" row needs
        // exactly five fields because its initial is the fifth; other kinds may stop at four.
        if (fields.size() < 4 || (fields[0] == "intl" && fields.size() != 5))
            damaged(leagues);
        data.leaguePatterns.push_back({ fields[0], fields[1], fields[2], fields[3], fields.size() > 4 ? fields[4] : "" });
    }
    // A table with nothing but comments passes its loop without an error, so it is caught here.
    if (data.countries.empty() || data.syllables.size() < 8 || data.suffixes.empty() || data.leaguePatterns.empty())
        throw std::runtime_error("the data files in " + folder.string() + " are incomplete");
    return data;
}

}
