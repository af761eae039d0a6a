#pragma once

namespace kit {
class ScreenViewer;
}

// The profile area's screens, offered to the screen viewer under "profile.*" names: the "me" tab
// logged out, as a registered user (with unread messages and return rates), as a guest and with a
// long name; the account details (bound, and with neither mobile nor e-mail); the transaction
// history; the square crop editor on a sample photo; the settings (a user's, and logged out),
// feedback (written, and empty) and the about page. Sessions are made up in memory; the lists
// load through their own requests from the sample answers of SampleService.
class ProfileGallery {
public:
    static void addTo(kit::ScreenViewer&);
};
