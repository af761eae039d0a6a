#pragma once

#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/ImageArt.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// An immutable picture with a size in points. Named images come from the image set
// (ImageCatalog); decoded pictures carry their pixels. What to draw is one of: vector art (theme
// icons and drawings, ImageArt), a PNG file, a placeholder shape in a colour (what a named image
// falls back to when its art cannot be drawn), or a bitmap.
class Image {
public:
    enum class Orientation {
        Up,
        Down,
        Left,
        Right,
        UpMirrored,
        DownMirrored,
        LeftMirrored,
        RightMirrored,
    };
    enum class ResizingMode {
        Tile,
        Stretch,
    };
    enum class Shape {
        Rect,
        Circle,
        RoundedRect,
    };
    struct Placeholder {
        Shape shape = Shape::Rect;
        Color color;
    };
    // Straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom.
    struct Bitmap {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };

    // The image of that name in the image set; null for a name the set does not have.
    static std::shared_ptr<const Image> imageNamed(std::string_view name);
    // A picture of pixels shown at `scale` pixels per point; null for an empty or inconsistent bitmap.
    static std::shared_ptr<const Image> imageWithBitmap(Bitmap, double scale = 1.0, Orientation = Orientation::Up);
    // Used by the image set.
    static std::shared_ptr<const Image> makeNamed(std::string name, Size, std::filesystem::path file, Placeholder);
    // Whether pixels of that orientation are shown on their side (left or right, mirrored or not),
    // their width shown as the height.
    static bool isSideways(Orientation);

    // The name in the image set; empty for a picture made from pixels.
    const std::string& name() const { return m_name; }
    // The size in points as shown (turned for the left and right orientations).
    Size size() const;
    double scale() const { return m_scale; }
    Orientation imageOrientation() const { return m_orientation; }

    const EdgeInsets& capInsets() const { return m_capInsets; }
    ResizingMode resizingMode() const { return m_resizingMode; }
    // The same picture, stretched or tiled between the caps when drawn larger than its size.
    std::shared_ptr<const Image> resizableImageWithCapInsets(const EdgeInsets&, ResizingMode = ResizingMode::Tile) const;

    // What to draw: the vector art (null when none), else the PNG file (empty when none), else the
    // placeholder, else the bitmap.
    const std::shared_ptr<const ImageArt>& art() const { return m_art; }
    const std::filesystem::path& file() const { return m_file; }
    const std::optional<Placeholder>& placeholder() const { return m_placeholder; }
    const std::shared_ptr<const Bitmap>& bitmap() const { return m_bitmap; }

    // "back_normal", or "bitmap 640x480" for a picture without a name.
    std::string description() const;

private:
    // The image set gives named images their art.
    friend class ImageCatalog;
    Image() = default;

    std::string m_name;
    Size m_size;
    double m_scale = 1.0;
    Orientation m_orientation = Orientation::Up;
    EdgeInsets m_capInsets;
    ResizingMode m_resizingMode = ResizingMode::Tile;
    std::filesystem::path m_file;
    std::optional<Placeholder> m_placeholder;
    std::shared_ptr<const ImageArt> m_art;
    std::shared_ptr<const Bitmap> m_bitmap;
};

}
