#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The texts the renderer has drawn with a character no installed font has (pango shows it as a
// box with its code): the viewer names them, so a screen that would show such a box is caught
// before it ships. Any thread.
class MissingGlyphs {
public:
    // Records a text laid out with unknown glyphs (each text once).
    static void note(std::string_view text);
    // The texts recorded since the last clear(), in the order they were first drawn.
    static std::vector<std::string> texts();
    static void clear();
};

}
