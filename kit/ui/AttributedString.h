#pragma once

#include "kit/ui/Color.h"
#include "kit/ui/Font.h"

#include <optional>
#include <string>
#include <vector>

namespace kit {

enum class TextAlignment {
    Left,
    Center,
    Right,
    Justified,
    Natural,
};

enum class LineBreakMode {
    WordWrapping,
    CharWrapping,
    Clipping,
    TruncatingHead,
    TruncatingTail,
    TruncatingMiddle,
};

// The attributes of a run of text; a missing one takes the label's (or the measurer's) default.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
};

// Text in runs of one font and colour. Text is UTF-8.
class AttributedString {
public:
    struct Run {
        std::string text;
        TextAttributes attributes;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    void append(std::string text, TextAttributes attributes = {});
    void append(const AttributedString&);

    const std::vector<Run>& runs() const { return m_runs; }
    // The plain text of all runs.
    std::string string() const;
    bool empty() const;
    // The same runs with every missing font and colour filled in.
    AttributedString withDefaults(const Font&, const Color&) const;

    friend bool operator==(const AttributedString&, const AttributedString&);

private:
    std::vector<Run> m_runs;
};

bool operator==(const TextAttributes&, const TextAttributes&);

}
