#pragma once

#include "community/PictureDisplayView.h"

namespace kit {
class GestureRecognizer;
}

// The picture viewer as the feeds and a post's detail open it: made, given the tapped picture's
// index and the post's pictures, then presentView. The status bar hides while it shows; a tap
// anywhere closes it. The hosts keep no reference: the key window holds it until it closes.
// (A view, despite its name.) Main thread.
class PresentPictureViewController : public PictureDisplayView {
public:
    PresentPictureViewController();

    using PictureDisplayView::dismissAnimated;
    using PictureDisplayView::presentAnimated;
    void presentAnimated(bool animated, Handler animation, Handler completion, kit::View* inView) override;
    void dismissAnimated(bool animated, Handler animation, Handler completion) override;

    // Fades in over the key window on the current picture, then arms the tap that closes.
    void presentView();
    void handleTapGesture(kit::GestureRecognizer*);
};
