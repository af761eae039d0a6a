#pragma once

namespace kit {
class ScreenViewer;
}

// The sign-in area's screens for the viewer ("signin.*"): the login screen (empty and filled in),
// the verify-code form in its three modes, registration and guest binding, the change of password
// and the rename card (plain and with an error).
class SignInGallery {
public:
    static void addTo(kit::ScreenViewer&);
};
