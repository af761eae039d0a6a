#pragma once

#include "kit/ui/Geometry.h"

#include <array>

namespace kit {

// The device's screen. Its size is one of the phones the app was laid out for; layouts compare it
// exactly (320 wide, 480 or 568 high, 736 high), so no other size is accepted. Main thread.
class Screen {
public:
    static constexpr std::array<Size, 4> SupportedSizes { { { 320, 480 }, { 320, 568 }, { 375, 667 }, { 414, 736 } } };
    static constexpr Size DefaultSize { 375, 667 };

    static Screen& mainScreen();

    Rect bounds() const { return { { 0, 0 }, m_size }; }
    // Pixels per point: 3 on the 414 × 736 phone, else 2.
    double scale() const { return m_size.width == 414 ? 3.0 : 2.0; }
    // Chooses the screen; false (and no change) for a size not among SupportedSizes.
    bool setSize(Size);

private:
    Screen() = default;
    Size m_size = DefaultSize;
};

}
