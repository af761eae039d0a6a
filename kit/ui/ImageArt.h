#pragma once

#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// The vector artwork of a named image, as its manifest entry describes it: layers drawn in order,
// each within its frame of the image's box (in points), all scaled with the image when it is drawn
// at another size, so the picture stays sharp at any number of pixels a point. Immutable once the
// image set has made it; shared by the image and its resizable copies.
struct ImageArt {
    struct Layer {
        enum class Kind {
            Svg, // an icon of the installed icon theme, or a drawing written in the manifest
            Text, // a word of the strings table, looked up when drawn (it follows the language)
        };
        Kind kind = Kind::Svg;
        Rect frame; // within the image's box, in points
        // Svg: the document is the theme icon's file when set, else `svgText`.
        std::string iconName;
        std::filesystem::path svgFile;
        std::string svgText;
        // The part of the document shown (its own user units), fitted into the frame; the whole
        // document when none.
        std::optional<Rect> crop;
        // The document fills the frame in both directions (backgrounds; its root element then says
        // preserveAspectRatio="none"); else it keeps its proportions, centred.
        bool stretch = false;
        // Every painted pixel of the document in this colour (how symbolic icons are tinted).
        std::optional<Color> tint;
        // Text: the strings-table key, its colour and the font (the app's face).
        std::string textKey;
        Color textColor;
        double fontSize = 13;
        bool bold = false;
    };
    std::vector<Layer> layers;
};

}
