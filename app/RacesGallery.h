#pragma once

namespace kit {
class ScreenViewer;
}

// The live scores tab and the match rows on sample matches, offered to the screen viewer under
// "races.*" names. The samples never reach the server.
class RacesGallery {
public:
    static void addTo(kit::ScreenViewer&);
};
