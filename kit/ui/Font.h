#pragma once

#include <string>

namespace kit {

// The platform's system font at a point size, regular or bold. The app ships no font files: text is
// measured and drawn in one pinned face (see PangoTextMeasurer).
class Font {
public:
    enum class Weight {
        Regular,
        Bold,
    };

    Font() = default;
    Font(double pointSize, Weight weight)
        : m_pointSize(pointSize)
        , m_weight(weight)
    {
    }

    static Font systemFontOfSize(double pointSize) { return { pointSize, Weight::Regular }; }
    static Font boldSystemFontOfSize(double pointSize) { return { pointSize, Weight::Bold }; }

    double pointSize() const { return m_pointSize; }
    Weight weight() const { return m_weight; }
    bool isBold() const { return m_weight == Weight::Bold; }
    Font fontWithSize(double pointSize) const { return { pointSize, m_weight }; }
    // The height of one line of this font, as the current text measurer sets text.
    double lineHeight() const;
    // "system 14" or "bold 17.5".
    std::string description() const;

    friend bool operator==(const Font&, const Font&) = default;

private:
    double m_pointSize = 17;
    Weight m_weight = Weight::Regular;
};

}
