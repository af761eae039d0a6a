/*
 * Holds a normal and a highlighted picture and works out which one stands for the view now. Both
 * the natural size and the dump text go through currentImage(), so they follow the highlight
 * state, and each setter that can change the picture asks for a redraw.
 */
#include "kit/ui/ImageView.h"

namespace kit {

ImageView::ImageView()
    : ImageView(Rect {})
{
}

ImageView::ImageView(const Rect& frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
}

ImageView::ImageView(std::shared_ptr<const Image> image)
    : ImageView(std::move(image), nullptr)
{
}

// The frame is sized from `image` before the body moves it away; a null image gives an empty
// frame. The highlighted image has no say in the size.
ImageView::ImageView(std::shared_ptr<const Image> image, std::shared_ptr<const Image> highlightedImage)
    : ImageView(Rect { 0, 0, image ? image->size().width : 0, image ? image->size().height : 0 })
{
    m_image = std::move(image);
    m_highlightedImage = std::move(highlightedImage);
}

void ImageView::setImage(std::shared_ptr<const Image> image)
{
    m_image = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<const Image> image)
{
    m_highlightedImage = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

const std::shared_ptr<const Image>& ImageView::currentImage() const
{
    if (m_highlighted && m_highlightedImage)
        return m_highlightedImage;
    return m_image;
}

Size ImageView::sizeThatFits(Size) const
{
    const auto& image = currentImage();
    return image ? image->size() : Size {};
}

std::vector<std::string> ImageView::dumpAttributes() const
{
    if (const auto& image = currentImage())
        return { "image=" + image->description() };
    return {};
}

}
