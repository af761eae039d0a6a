#pragma once

// What the post editor's photo strip tells its owner.
class NewsChooseImageViewDelegate {
public:
    virtual ~NewsChooseImageViewDelegate() = default;
    // The delete badge of the photo at `index` was tapped; the strip itself changes nothing.
    virtual void newsChooseImageViewDidDelete(long /*index*/) { }
};
