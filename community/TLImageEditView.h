#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {
class Button;
class ImageView;
class Layer;
class ScrollView;
class ShapeLayer;
}

// The square crop editor's view: on black, the photo in a zooming scroll view under a cover that
// dims everything but a square hole (as wide as the view less 20 points on each side, centred),
// with "cancel" at the bottom left and "done" at the bottom right. The hole is the reference of the
// crop: the photo is laid out so that its top-left corner starts on the hole's, and it can be moved
// until either edge meets the hole's matching edge. Main thread.
class TLImageEditView : public kit::View {
public:
    static constexpr double HoleInset = 20;
    static constexpr double ButtonWidth = 100;
    static constexpr double ButtonHeight = 60;

    explicit TLImageEditView(const kit::Rect& frame = {});

    const std::shared_ptr<kit::ScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<kit::ImageView>& imageView() const { return m_imageView; }
    kit::Layer& coverLayer() const { return *m_coverLayer; }
    kit::ShapeLayer& maskLayer() const { return *m_maskLayer; }
    kit::ShapeLayer& frameLayer() const { return *m_frameLayer; }
    const std::shared_ptr<kit::Button>& cancelButton() const { return m_cancelButton; }
    const std::shared_ptr<kit::Button>& chooseButton() const { return m_chooseButton; }

    // The side of the square hole: the view's width less 40.
    double frameSide() const;
    // The hole in the view's coordinates.
    kit::Rect holeFrame() const;
    // Where the image view's origin goes for its frame size `frame` and the photo's fitted size
    // `fitted` in it: the visible photo's top-left corner on the hole's, pushed right or down by
    // the amount the photo is narrower or shorter than the hole.
    kit::Point alignedOrigin(kit::Size frame, kit::Size fitted) const;
    // Scrolls the photo to the middle of its range (the editor does it once, after its first layout).
    void centreContent();
    void setupMaskLayer();
    void setupFrameLayer();

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::ScrollView> m_scrollView;
    std::shared_ptr<kit::ImageView> m_imageView;
    std::shared_ptr<kit::Layer> m_coverLayer;
    std::shared_ptr<kit::ShapeLayer> m_maskLayer;
    std::shared_ptr<kit::ShapeLayer> m_frameLayer;
    std::shared_ptr<kit::Button> m_cancelButton;
    std::shared_ptr<kit::Button> m_chooseButton;
};
