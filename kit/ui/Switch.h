#pragma once

#include "kit/ui/Control.h"

namespace kit {

// An on/off switch of the platform's size (51 × 31 points, whatever frame it is given). A tap
// that ends inside flips it and sends ValueChanged; setOn by code sends nothing.
class Switch : public Control {
public:
    static constexpr Size DefaultSize { 51, 31 };

    Switch();
    explicit Switch(const Rect& frame);

    bool isOn() const { return m_on; }
    void setOn(bool on) { setOn(on, false); }
    void setOn(bool on, bool animated);
    const std::optional<Color>& onTintColor() const { return m_onTintColor; }
    void setOnTintColor(std::optional<Color> c)
    {
        m_onTintColor = c;
        setNeedsDisplay();
    }
    const std::optional<Color>& thumbTintColor() const { return m_thumbTintColor; }
    void setThumbTintColor(std::optional<Color> c)
    {
        m_thumbTintColor = c;
        setNeedsDisplay();
    }

    void setFrame(const Rect&) override;
    Size sizeThatFits(Size) const override { return DefaultSize; }
    void touchesEnded(const TouchSet&, const Event*) override;
    std::vector<std::string> dumpAttributes() const override;

private:
    bool m_on = false;
    std::optional<Color> m_onTintColor;
    std::optional<Color> m_thumbTintColor;
};

}
