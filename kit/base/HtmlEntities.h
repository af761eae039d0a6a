#pragma once

#include <string>
#include <string_view>

namespace kit {

// Replaces HTML character references: named ("&amp;", "&nbsp;"), decimal ("&#34;") and hexadecimal
// ("&#x4E2D;"). Anything that is not a complete, known reference is left as it is.
std::string decodeHtmlEntities(std::string_view text);

}
