#pragma once

#include "kit/ui/Image.h"
#include "kit/ui/View.h"

#include <memory>

namespace kit {

// Shows one image (or its highlighted image while highlighted), placed by the content mode.
// Made with an image, it takes the image's size. An image view takes no touches by default.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    explicit ImageView(std::shared_ptr<const Image> image);
    ImageView(std::shared_ptr<const Image> image, std::shared_ptr<const Image> highlightedImage);

    const std::shared_ptr<const Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<const Image>);
    const std::shared_ptr<const Image>& highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(std::shared_ptr<const Image>);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool);
    // The image drawn now.
    const std::shared_ptr<const Image>& currentImage() const;

    // What the image loader (kit/images) keeps with the view while it fills it. The view holds it
    // until it is replaced or the view goes away, which tells the loader that the view no longer
    // waits for its picture.
    void setPendingLoad(std::shared_ptr<void> load) { m_pendingLoad = std::move(load); }

    // The image's size (nothing without an image).
    Size sizeThatFits(Size) const override;
    std::vector<std::string> dumpAttributes() const override;

private:
    std::shared_ptr<const Image> m_image;
    std::shared_ptr<const Image> m_highlightedImage;
    bool m_highlighted = false;
    std::shared_ptr<void> m_pendingLoad;
};

}
