#pragma once

class NewsImageView;

// Told when a picture of a post's grid is tapped. Main thread.
class NewsImageViewDelegate {
public:
    virtual ~NewsImageViewDelegate() = default;
    // `index`: the tapped picture's position in the post, from 0.
    virtual void newsImageViewDidClick(NewsImageView&, long /*index*/) { }
};
