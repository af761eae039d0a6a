#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Texts that come from the service are cut to a display length before a label measures them, so a
// row lays out no more than it can show whatever the service sends: a comment of a megabyte
// without a break would otherwise keep the main thread for a minute while the text is wrapped
// letter by letter. A cut text ends in "…" (kit::displayPrefix). The lengths are far beyond what
// the service's own forms let anyone write, so ordinary texts are never cut. With these cuts, and
// the lines capped (at each row's constant) where a label could take any number, a row of every
// list with a megabyte word in each of its texts lays out in well under a frame (bench_row_layout).
class DisplayText {
public:
    // Names and other short fields: of users, teams, leagues, markets and products, odds lines,
    // states, amounts.
    static constexpr size_t NameLength = 64;
    // What users write, in a row: comments (at most 500 characters) and posts as a feed shows them.
    static constexpr size_t TextLength = 600;
    // A post's text on its own page.
    static constexpr size_t ArticleLength = 5000;

    static std::string name(const std::string&);
    // Empty for none.
    static std::string name(const std::optional<std::string>&);
    static std::string text(const std::string&);
    static std::string text(const std::optional<std::string>&);
};
