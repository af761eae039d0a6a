#pragma once

#include "kit/ui/Button.h"

#include <map>
#include <optional>

// A button that keeps a background colour and a layer border colour per control state. A colour is
// looked up for exactly the current state, else for the normal state, else none (a clear
// background, no border colour); it follows every change of highlighted, selected or enabled. The
// border width and corner radius are the caller's, on the layer.
class ColorfulButton : public kit::Button {
public:
    ColorfulButton();
    explicit ColorfulButton(const kit::Rect& frame);

    // Stores the colour for exactly that state (none removes it) and applies it when the state is
    // the current one.
    void setBackgroundColor(std::optional<kit::Color>, unsigned long state);
    std::optional<kit::Color> backgroundColorForState(unsigned long state) const;
    void setBorderColor(std::optional<kit::Color>, unsigned long state);
    std::optional<kit::Color> borderColorForState(unsigned long state) const;

    // The plain setter also stores the colour as the normal state's.
    void setBackgroundColor(std::optional<kit::Color>) override;

protected:
    void stateDidChange() override;

private:
    static std::optional<kit::Color> lookup(const std::map<unsigned long, kit::Color>&, unsigned long state);
    static void store(std::map<unsigned long, kit::Color>&, std::optional<kit::Color>, unsigned long state);

    std::map<unsigned long, kit::Color> m_backgroundColors;
    std::map<unsigned long, kit::Color> m_borderColors;
};
