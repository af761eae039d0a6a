#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// An RGBA colour, components 0…1. The named colours are the platform's; app colours come from hex
// text through colorWithHexRGB.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    static Color colorWithRed(double red, double green, double blue, double alpha = 1.0) { return { red, green, blue, alpha }; }
    static Color colorWithWhite(double white, double alpha = 1.0) { return { white, white, white, alpha }; }

    static Color clearColor() { return { 0, 0, 0, 0 }; }
    static Color blackColor() { return colorWithWhite(0); }
    static Color whiteColor() { return colorWithWhite(1); }
    static Color grayColor() { return colorWithWhite(0.5); }
    static Color lightGrayColor() { return colorWithWhite(2.0 / 3.0); }
    static Color darkGrayColor() { return colorWithWhite(1.0 / 3.0); }
    static Color redColor() { return { 1, 0, 0, 1 }; }
    static Color greenColor() { return { 0, 1, 0, 1 }; }
    static Color blueColor() { return { 0, 0, 1, 1 }; }
    static Color yellowColor() { return { 1, 1, 0, 1 }; }
    static Color orangeColor() { return { 1, 0.5, 0, 1 }; }

    // Six hex digits "RRGGBB", with or without a leading "#"; each pair is read from its leading hex
    // digits and divided by 255 in single precision. No text, a text of any other length, or a pair
    // that does not start with a hex digit gives pure red.
    static Color colorWithHexRGB(std::optional<std::string_view> text);

    Color colorWithAlphaComponent(double a) const { return { red, green, blue, a }; }
    bool isClear() const { return alpha == 0; }
    // "087F5C", or "087F5C@0.6" when not opaque (components rounded to the nearest of 255 steps).
    std::string hexText() const;

    friend bool operator==(const Color&, const Color&) = default;
};

}
