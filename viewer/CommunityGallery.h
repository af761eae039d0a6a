#pragma once

namespace kit {
class ScreenViewer;
}

// The community area's screens, offered to the screen viewer under "community.*" names: the
// discovery tab on its hot feed (also empty, and with a post's actions open), the followed users'
// feed signed in and logged out, the picture viewer over the feed, and one user's posts page (one's
// own, with the add button, and another's), another user's profile (not followed, followed, the
// official account, a failed load) and a user's circle (followed users, followers, one's own empty
// list). The feeds load through their own requests, answered
// from the sample answers of SampleService; their pictures and avatars are sample pictures put in
// the image loader's memory cache, so they show without any server.
class CommunityGallery {
public:
    static void addTo(kit::ScreenViewer&);
    // Sample pictures for every picture and photo address of the community's answer files, in the
    // image loader's memory cache.
    static void putSamplePictures();
};
