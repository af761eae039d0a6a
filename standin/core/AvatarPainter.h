#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace standin::core {

// Draws the sample users' avatars: a disc in a colour chosen from the user id with the first
// letter of the name, as PNG bytes (cairo). The same id and name give the same bytes.
class AvatarPainter {
public:
    static std::string png(std::int64_t userId, std::string_view name, int size = 120);
};

} // namespace standin::core
