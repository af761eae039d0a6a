/*
 * Builds pictures and answers for their shown size. Each factory fills a new object through a
 * non-const pointer and hands it out as const, so holders share one finished picture. Lookups by
 * name go on to the shared ImageCatalog, which in turn calls makeNamed for its entries.
 */
#include "kit/ui/Image.h"

#include "kit/ui/ImageCatalog.h"

namespace kit {

std::shared_ptr<const Image> Image::imageNamed(std::string_view name)
{
    return ImageCatalog::shared().imageNamed(name);
}

std::shared_ptr<const Image> Image::imageWithBitmap(Bitmap bitmap, double scale, Orientation orientation)
{
    if (bitmap.width <= 0 || bitmap.height <= 0 || scale <= 0)
        return nullptr;
    // The sides are widened before multiplying, so a large bitmap cannot overflow int; a 2x3
    // bitmap needs exactly 24 bytes.
    if (bitmap.rgba.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4)
        return nullptr;
    auto image = std::shared_ptr<Image>(new Image);
    // This is the size before turning, which size() swaps for sideways pictures: 640x480 pixels at
    // scale 2 give 320x240 points, shown as 240x320 when Left.
    image->m_size = { bitmap.width / scale, bitmap.height / scale };
    image->m_scale = scale;
    image->m_orientation = orientation;
    image->m_bitmap = std::make_shared<const Bitmap>(std::move(bitmap));
    return image;
}

std::shared_ptr<const Image> Image::makeNamed(std::string name, Size size, std::filesystem::path file, Placeholder placeholder)
{
    auto image = std::shared_ptr<Image>(new Image);
    image->m_name = std::move(name);
    image->m_size = size;
    image->m_scale = 2.0;
    image->m_file = std::move(file);
    image->m_placeholder = placeholder;
    return image;
}

bool Image::isSideways(Orientation orientation)
{
    switch (orientation) {
    case Orientation::Left:
    case Orientation::Right:
    case Orientation::LeftMirrored:
    case Orientation::RightMirrored:
        return true;
    default:
        return false;
    }
}

Size Image::size() const
{
    return isSideways(m_orientation) ? Size { m_size.height, m_size.width } : m_size;
}

std::shared_ptr<const Image> Image::resizableImageWithCapInsets(const EdgeInsets& insets, ResizingMode mode) const
{
    // The copy shares the pixels and art through their pointers, so only the small fields are
    // duplicated.
    auto copy = std::shared_ptr<Image>(new Image(*this));
    copy->m_capInsets = insets;
    copy->m_resizingMode = mode;
    return copy;
}

std::string Image::description() const
{
    if (!m_name.empty())
        return m_name;
    if (m_bitmap)
        return "bitmap " + std::to_string(m_bitmap->width) + "x" + std::to_string(m_bitmap->height);
    return "image";
}

}
