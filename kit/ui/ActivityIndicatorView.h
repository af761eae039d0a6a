#pragma once

#include "kit/ui/View.h"

namespace kit {

// A spinner. While animating it shows (its layer carries the repeating "spin" animation); when
// stopped it hides itself if hidesWhenStopped (the default).
class ActivityIndicatorView : public View {
public:
    enum class Style {
        WhiteLarge, // 37 × 37 points
        White, // 20 × 20 points
        Gray, // 20 × 20 points
    };

    explicit ActivityIndicatorView(Style = Style::White);

    Style activityIndicatorViewStyle() const { return m_style; }
    void setActivityIndicatorViewStyle(Style);
    std::optional<Color> color() const { return m_color; }
    void setColor(std::optional<Color> c) { m_color = c; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

    Size sizeThatFits(Size) const override;
    std::vector<std::string> dumpAttributes() const override;

private:
    Style m_style;
    std::optional<Color> m_color;
    bool m_hidesWhenStopped = true;
    bool m_animating = false;
};

}
