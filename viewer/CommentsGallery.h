#pragma once

namespace kit {
class ScreenViewer;
}

// The community area's comment screens, offered to the screen viewer under "community.comments*"
// names: the match detail opened on its comments tab (signed in), the comments tab alone (with
// comments, and empty), and the comment editors (a new match comment, a reply to a match comment
// with text typed, a reply to a post comment). The lists load through their own requests,
// answered from the sample answers of SampleService.
class CommentsGallery {
public:
    static void addTo(kit::ScreenViewer&);
};
