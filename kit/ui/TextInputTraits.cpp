/*
 * Types text by keyboard kind: for a number pad, bytes outside '0' to '9' are dropped, so "1a-2"
 * gives "12".
 */
#include "kit/ui/TextInputTraits.h"

#include <algorithm>

namespace kit {

std::string TextInputTraits::typedText(const std::string& typed) const
{
    if (m_keyboardType != KeyboardType::NumberPad)
        return typed;
    std::string digits;
    std::copy_if(typed.begin(), typed.end(), std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    return digits;
}

}
