/*
 * Keeps two maps from control state to colour and pushes the matching entries to the button and
 * its layer. Setters write the maps, and stateDidChange reads them again whenever the state
 * changes.
 */
#include "ui/ColorfulButton.h"

ColorfulButton::ColorfulButton() = default;

ColorfulButton::ColorfulButton(const kit::Rect& frame)
    : kit::Button(frame)
{
}

std::optional<kit::Color> ColorfulButton::lookup(const std::map<unsigned long, kit::Color>& colors, unsigned long state)
{
    // The state is matched as a whole value, so a state combining several flags needs its own
    // entry or falls back to normal.
    if (auto it = colors.find(state); it != colors.end())
        return it->second;
    if (auto it = colors.find(kit::ControlStateNormal); it != colors.end())
        return it->second;
    return std::nullopt;
}

void ColorfulButton::store(std::map<unsigned long, kit::Color>& colors, std::optional<kit::Color> color, unsigned long state)
{
    // No colour means no entry, which lets lookup fall back to the normal state.
    if (color)
        colors[state] = *color;
    else
        colors.erase(state);
}

void ColorfulButton::setBackgroundColor(std::optional<kit::Color> color, unsigned long forState)
{
    store(m_backgroundColors, color, forState);
    // The base setter is named outright because this class's own would also store the colour as
    // the normal state's.
    if (forState == state())
        kit::Button::setBackgroundColor(color);
}

std::optional<kit::Color> ColorfulButton::backgroundColorForState(unsigned long forState) const
{
    return lookup(m_backgroundColors, forState);
}

void ColorfulButton::setBorderColor(std::optional<kit::Color> color, unsigned long forState)
{
    store(m_borderColors, color, forState);
    if (forState == state())
        layer().setBorderColor(color);
}

std::optional<kit::Color> ColorfulButton::borderColorForState(unsigned long forState) const
{
    return lookup(m_borderColors, forState);
}

void ColorfulButton::setBackgroundColor(std::optional<kit::Color> color)
{
    store(m_backgroundColors, color, kit::ControlStateNormal);
    kit::Button::setBackgroundColor(color);
}

void ColorfulButton::stateDidChange()
{
    kit::Button::stateDidChange();
    // Here too the override would overwrite the normal colour, with that of the current state.
    kit::Button::setBackgroundColor(backgroundColorForState(state()));
    layer().setBorderColor(borderColorForState(state()));
}
