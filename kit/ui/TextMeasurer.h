#pragma once

#include "kit/ui/AttributedString.h"
#include "kit/ui/Geometry.h"

#include <limits>
#include <memory>
#include <string_view>

namespace kit {

// Tells how much room text needs. The process has one current measurer: the pango one in the app,
// the deterministic one in tests. Main thread.
class TextMeasurer {
public:
    static constexpr double Unbounded = std::numeric_limits<double>::infinity();

    virtual ~TextMeasurer() = default;

    // The size of the text set in lines no wider than maxWidth (Unbounded: lines break only at line
    // breaks), keeping at most maximumNumberOfLines lines (0: all). Runs without a font take the
    // system font of 17 points. Empty text needs no room.
    virtual Size sizeOfText(const AttributedString&, double maxWidth, int maximumNumberOfLines) const = 0;
    virtual double lineHeight(const Font&) const = 0;

    Size sizeOfText(std::string_view text, const Font&, double maxWidth = Unbounded, int maximumNumberOfLines = 0) const;

    static TextMeasurer& current();
    static std::shared_ptr<TextMeasurer> currentShared();
    // Installs a measurer; nullptr restores the pango one.
    static void setCurrent(std::shared_ptr<TextMeasurer>);
};

}
