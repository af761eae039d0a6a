#pragma once

class NewsCell;

namespace kit {
class Control;
}

// Told of the taps on a feed's post row; each optional. Main thread.
class NewsCellDelegate {
public:
    virtual ~NewsCellDelegate() = default;
    // A picture of the post's grid, by its index in the post.
    virtual void didImagesClick(NewsCell&, long /*index*/) { }
    // The avatar or the name.
    virtual void didUserInfoClickButtonClick(NewsCell&, kit::Control*) { }
    // The arrow of the post's actions.
    virtual void didActionButtonClick(NewsCell&, kit::Control*) { }
};
