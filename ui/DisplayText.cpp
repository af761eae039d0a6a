/*
 * Cuts strings to the class's display lengths with kit::displayPrefix; the optional overloads
 * forward to the plain ones and turn no value into an empty string.
 */
#include "ui/DisplayText.h"

#include "kit/base/Utf8.h"

std::string DisplayText::name(const std::string& value)
{
    return kit::displayPrefix(value, NameLength);
}

std::string DisplayText::name(const std::optional<std::string>& value)
{
    return value ? name(*value) : std::string();
}

std::string DisplayText::text(const std::string& value)
{
    return kit::displayPrefix(value, TextLength);
}

std::string DisplayText::text(const std::optional<std::string>& value)
{
    return value ? text(*value) : std::string();
}
