/*
 * Picks a way to draw each image and turns it into cairo fills. drawImage() is the way in: vector
 * art and plain bitmaps go through the raster cache with a callback that paints them, while files,
 * images with caps and bitmaps the cache declines go through surfaceFor(), which keeps converted
 * surfaces in maps. All stored pixels end in drawSurface(), directly or as the nine cells of
 * drawWithCaps(). When a way yields nothing, drawImage() falls through to the next and finally to
 * the placeholder shape. The maps keep owning the surfaces they hand out, so callers must not
 * release them.
 */
#include "kit/render/ImagePainter.h"

#include "kit/base/Localization.h"
#include "kit/render/CairoDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

namespace kit {

namespace {

// What the pixels of art drawn for the image depend on besides the words, its size and its place
// (which the raster cache adds): every layer as the manifest gave it, and the image's caps.
RasterCache::Identity identityOfArt(const Image& image)
{
    // The art must be there: it is dereferenced without a check, and drawImage() asks for an
    // identity only inside its art branch.
    const ImageArt& art = *image.art();
    RasterCache::Identity identity;
    auto& text = identity.text;
    char numbers[256];
    // Numbers are written with %a, the exact hexadecimal form, so two values that differ in their
    // last bit still give different texts; a decimal form with few digits could make them equal.
    auto rect = [&](const Rect& r) {
        std::snprintf(numbers, sizeof numbers, " %a %a %a %a", r.x(), r.y(), r.width(), r.height());
        text += numbers;
    };
    auto color = [&](const Color& c) {
        std::snprintf(numbers, sizeof numbers, " %a %a %a %a", c.red, c.green, c.blue, c.alpha);
        text += numbers;
    };
    text = "art";
    const EdgeInsets& caps = image.capInsets();
    std::snprintf(numbers, sizeof numbers, "\ncaps %a %a %a %a %d", caps.top, caps.left, caps.bottom, caps.right, static_cast<int>(image.resizingMode()));
    text += numbers;
    for (const auto& layer : art.layers) {
        text += layer.kind == ImageArt::Layer::Kind::Text ? "\ntext" : "\nsvg";
        rect(layer.frame);
        if (layer.kind == ImageArt::Layer::Kind::Text) {
            text += ' ' + layer.textKey;
            color(layer.textColor);
            std::snprintf(numbers, sizeof numbers, " %a %d", layer.fontSize, layer.bold ? 1 : 0);
            text += numbers;
            continue;
        }
        if (layer.crop) {
            text += " crop";
            rect(*layer.crop);
        }
        text += layer.stretch ? " stretch" : " fit";
        if (layer.tint) {
            text += " tint";
            color(*layer.tint);
        }
        // A file layer gives only its path to the text, which stays the same when the content
        // changes, so the file is also listed in the sources.
        if (!layer.svgFile.empty()) {
            text += " file " + layer.svgFile.string();
            identity.sources.push_back(layer.svgFile);
        } else {
            // The length goes before the document because its text may contain anything, even
            // lines that look like another layer; with the count, the end of the document is
            // unambiguous.
            text += " document " + std::to_string(layer.svgText.size()) + '\n' + layer.svgText;
        }
    }
    return identity;
}

// The source pixel (in the stored bitmap) shown at (x, y) of the upright picture.
void sourcePixel(Image::Orientation o, int w, int h, int x, int y, int* sx, int* sy)
{
    using O = Image::Orientation;
    // w and h are the stored bitmap's sides, while x and y run over the upright picture, whose
    // sides are swapped in the four sideways cases. With Left and a 4 x 2 bitmap the upright
    // picture is 2 x 4: its corner (0, 0) comes from (3, 0) and (1, 0) from (3, 1), so the stored
    // right column becomes the top row.
    switch (o) {
    case O::Up:
        *sx = x, *sy = y;
        return;
    case O::Down:
        *sx = w - 1 - x, *sy = h - 1 - y;
        return;
    case O::Left:
        *sx = w - 1 - y, *sy = x;
        return;
    case O::Right:
        *sx = y, *sy = h - 1 - x;
        return;
    case O::UpMirrored:
        *sx = w - 1 - x, *sy = y;
        return;
    case O::DownMirrored:
        *sx = x, *sy = h - 1 - y;
        return;
    case O::LeftMirrored: // a transposed bitmap (the camera's orientation 5)
        *sx = y, *sy = x;
        return;
    case O::RightMirrored: // the transverse of the bitmap (orientation 7)
        *sx = w - 1 - y, *sy = h - 1 - x;
        return;
    }
}

// Straight RGBA rows to cairo's premultiplied native-endian ARGB, turned upright: in pixels of their
// own, or in `scratch` (pixels used again and again, so the system need not hand out and clear
// fresh memory for each picture) when it is given.
CairoSurfaceHandle surfaceFromBitmap(const Image::Bitmap& bitmap, Image::Orientation orientation, std::vector<uint32_t>* scratch = nullptr)
{
    int outWidth = Image::isSideways(orientation) ? bitmap.height : bitmap.width;
    int outHeight = Image::isSideways(orientation) ? bitmap.width : bitmap.height;
    CairoSurfaceHandle surface;
    if (scratch) {
        // Resizing may move the pixels, so no surface over the scratch may still be in use here.
        // What an earlier picture left in them does no harm, since the loops below write every
        // pixel.
        scratch->resize(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight));
        surface.reset(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(scratch->data()), CAIRO_FORMAT_ARGB32, outWidth, outHeight, outWidth * 4));
    } else {
        surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, outWidth, outHeight));
    }
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    // Cairo asks for a flush before its pixels are touched directly, and for
    // cairo_surface_mark_dirty() afterwards; without the second it may go on using what it knew of
    // the old content.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    // Premultiplies with rounding: a colour of 200 at alpha 128 gives (25600 + 127) / 255 = 100. A
    // colour of 255 gives exactly the alpha, so no channel exceeds it, as cairo's format requires.
    auto pixel = [](const uint8_t* p) {
        const uint32_t a = p[3];
        // The shortcut changes nothing in the result, since multiplying by 255 and dividing by 255
        // gives the colour back.
        if (a == 255)
            return 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
        return (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
    };
    if (orientation == Image::Orientation::Up) {
        // Row by row, as most pictures (every decoded photo) come.
        for (int y = 0; y < outHeight; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
            const uint8_t* p = &bitmap.rgba[static_cast<size_t>(y) * bitmap.width * 4];
            // The AND of all alphas in the row stays 255 only if each one is 255; a single 254
            // clears a bit and sends the row to the slower loop.
            uint8_t alpha = 255;
            for (int x = 0; x < outWidth; ++x)
                alpha &= p[x * 4 + 3];
            if (alpha == 255 && std::endian::native == std::endian::little) {
                // An opaque row needs no multiplying: red and blue only change places (the bitmap's
                // bytes, read as a little-endian word, are 0xAABBGGRR).
                for (int x = 0; x < outWidth; ++x) {
                    uint32_t v;
                    // Copied rather than read through a uint32_t pointer, because the bitmap is an
                    // array of bytes and such a read would break the aliasing rules. Bytes 11 22
                    // 33 FF load as 0xFF332211 and are stored as 0xFF112233.
                    std::memcpy(&v, p + x * 4, 4);
                    row[x] = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
                }
            } else {
                for (int x = 0; x < outWidth; ++x)
                    row[x] = pixel(p + x * 4);
            }
        }
        cairo_surface_mark_dirty(surface.get());
        return surface;
    }
    // The other orientations walk the upright picture and fetch each pixel from where it is
    // stored, so every output pixel is written exactly once.
    for (int y = 0; y < outHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < outWidth; ++x) {
            int sx = 0, sy = 0;
            sourcePixel(orientation, bitmap.width, bitmap.height, x, y, &sx, &sy);
            row[x] = pixel(&bitmap.rgba[(static_cast<size_t>(sy) * bitmap.width + sx) * 4]);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

}

cairo_surface_t* ImagePainter::keptSurfaceFor(const Image& image) const
{
    const auto& bitmap = image.bitmap();
    auto it = bitmap ? m_bitmaps.find(bitmap.get()) : m_bitmaps.end();
    // The map is keyed by a bare address, which a later bitmap may get again once the first is
    // freed. The weak pointer tells the two apart: it has expired when the entry belongs to the
    // earlier one.
    if (it == m_bitmaps.end() || it->second.bitmap.expired() || it->second.orientation != image.imageOrientation())
        return nullptr;
    return it->second.surface.get();
}

// The file comes first and the bitmap second, so an image with an unreadable file can still show
// its bitmap. The pointer returned belongs to the map and lasts only as long as its entry: a later
// call may erase the entries of bitmaps that are gone.
cairo_surface_t* ImagePainter::surfaceFor(const Image& image)
{
    if (!image.file().empty()) {
        std::string path = image.file().string();
        auto it = m_files.find(path);
        if (it == m_files.end()) {
            CairoSurfaceHandle surface(cairo_image_surface_create_from_png(path.c_str()));
            if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
                surface.reset();
            // A failed read is kept too, as a null handle, so the file is not opened again at
            // every draw; a file that becomes readable later is not noticed by this painter.
            it = m_files.emplace(path, std::move(surface)).first;
        }
        if (it->second)
            return it->second.get();
    }
    const auto& bitmap = image.bitmap();
    if (!bitmap)
        return nullptr;
    if (auto* kept = keptSurfaceFor(image))
        return kept;
    // A surface kept under this address is of a bitmap that is gone or of another orientation; the
    // surfaces of bitmaps that are gone are forgotten before a new one is kept.
    m_bitmaps.erase(bitmap.get());
    std::erase_if(m_bitmaps, [](const auto& entry) { return entry.second.bitmap.expired(); });
    CairoSurfaceHandle surface = surfaceFromBitmap(*bitmap, image.imageOrientation());
    // Unlike an unreadable file, a failed conversion is not recorded, so the next draw tries it
    // again.
    if (!surface)
        return nullptr;
    return m_bitmaps.emplace(bitmap.get(), BitmapSurface { bitmap, image.imageOrientation(), std::move(surface) }).first->second.surface.get();
}

// An image of 100 x 50 in bounds of 200 x 200 has factors 2 and 4. ScaleAspectFit takes 2 and
// gives 200 x 100, 50 below the top; ScaleAspectFill takes 4 and gives 400 x 200, starting 100
// left of the bounds. Results may reach outside the bounds, and nothing here clips them.
Rect ImagePainter::placeImage(Size image, const Rect& bounds, ContentMode mode)
{
    double w = image.width, h = image.height;
    auto centred = [&](double width, double height) {
        return Rect { bounds.x() + (bounds.width() - width) / 2, bounds.y() + (bounds.height() - height) / 2, width, height };
    };
    // For an image larger than the bounds, right and bottom lie before left and top: the image
    // stays aligned to its edge and overflows on the opposite side.
    double left = bounds.x(), right = bounds.maxX() - w, top = bounds.y(), bottom = bounds.maxY() - h;
    double midX = bounds.x() + (bounds.width() - w) / 2, midY = bounds.y() + (bounds.height() - h) / 2;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // An image without a size has no aspect to keep, and the divisions below would be by zero.
        if (w <= 0 || h <= 0)
            return bounds;
        double sx = bounds.width() / w, sy = bounds.height() / h;
        double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        return centred(w * s, h * s);
    }
    case ContentMode::Center:
        return centred(w, h);
    case ContentMode::Top:
        return { midX, top, w, h };
    case ContentMode::Bottom:
        return { midX, bottom, w, h };
    case ContentMode::Left:
        return { left, midY, w, h };
    case ContentMode::Right:
        return { right, midY, w, h };
    case ContentMode::TopLeft:
        return { left, top, w, h };
    case ContentMode::TopRight:
        return { right, top, w, h };
    case ContentMode::BottomLeft:
        return { left, bottom, w, h };
    case ContentMode::BottomRight:
        return { right, bottom, w, h };
    }
    return bounds;
}

// Adds one shape to the context's path and fills it. It relies on an empty path at the start,
// since anything already there would be filled too; cairo_fill() empties it again.
void ImagePainter::drawPlaceholder(cairo_t* cr, const Image::Placeholder& placeholder, const Rect& rect)
{
    Rect r = rect.standardized();
    switch (placeholder.shape) {
    case Image::Shape::Rect:
        cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
        break;
    case Image::Shape::Circle:
        cairo_save(cr);
        cairo_translate(cr, r.midX(), r.midY());
        // The unit circle becomes an ellipse when the sides differ. Both sides must be nonzero,
        // because a scale of zero puts the context in an error state; drawImage() returns early
        // for such rectangles.
        cairo_scale(cr, r.width() / 2, r.height() / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        // Restoring before the fill is fine: path points are transformed as they are added, so the
        // shape keeps its scaled form.
        cairo_restore(cr);
        break;
    case Image::Shape::RoundedRect:
        // The radius is a fifth of the shorter side: 8 for a shape of 100 x 40.
        CairoDrawing::addRoundedRect(cr, r, std::min(r.width(), r.height()) / 5);
        break;
    }
    CairoDrawing::setSourceColor(cr, placeholder.color);
    cairo_fill(cr);
}

// Fills the destination, in user units, with the source rectangle, in pixels of the surface. Tiled
// parts repeat at pixelsPerPoint, which has no effect otherwise; the rest are stretched to fit.
void ImagePainter::drawSurface(cairo_t* cr, cairo_surface_t* surface, const Rect& source, const Rect& destination, bool tile, double pixelsPerPoint)
{
    // Cells of zero size are normal here, as drawWithCaps() makes them wherever an image has no
    // cap on a side. Returning also keeps the divisions by the destination's sides from being by
    // zero.
    if (source.width() <= 0 || source.height() <= 0 || destination.width() <= 0 || destination.height() <= 0)
        return;
    // The pattern holds a reference of the part, and the part one of the surface; the context
    // holds the pattern while it is its source.
    // The whole surface is its own part: cairo copies a part the first time it draws it.
    const bool whole = source.x() == 0 && source.y() == 0 && source.width() == cairo_image_surface_get_width(surface)
        && source.height() == cairo_image_surface_get_height(surface);
    // Cutting the part out as a surface of its own makes padding and repeating work on its edges,
    // so pixels of the neighbouring cells do not bleed in. The whole surface gets an extra
    // reference instead, which the handle gives back.
    CairoSurfaceHandle part(whole ? cairo_surface_reference(surface) : cairo_surface_create_for_rectangle(surface, source.x(), source.y(), source.width(), source.height()));
    Size from = source.size;
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    // Only without rotation or skew do xx and yy alone tell how many device pixels each side
    // covers, which the halving below needs.
    const bool upright = device.xy == 0 && device.yx == 0;
    if (!tile && upright) {
        // A picture is scaled with the plain linear filter (as the platform's layers are), which
        // takes every source pixel into account while it shrinks to half or more. Shrunk further, it
        // is first halved along that side (each pixel the mean of two) until that holds: the
        // result is that of CAIRO_FILTER_GOOD's convolution, at a fraction of its cost.
        const double across = std::abs(destination.width() * device.xx), down = std::abs(destination.height() * device.yy);
        // For example, 1000 source pixels shown across 200 are halved to 500 and then to 250,
        // which is no more than 400, so the loop stops and the linear filter does the rest.
        while (from.width > 2 * across || from.height > 2 * down) {
            // Each side is halved only while it needs it, so a picture squeezed in one direction
            // keeps its detail in the other.
            const double fx = from.width > 2 * across ? 0.5 : 1, fy = from.height > 2 * down ? 0.5 : 1;
            const Size half { from.width * fx, from.height * fy };
            // The surface is rounded up while the size in use stays exact: 5 pixels become 2.5 on
            // a surface 3 wide. The pattern matrix later spans those 2.5, so the picture does not
            // drift or shrink through the rounding.
            CairoSurfaceHandle halved(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, static_cast<int>(std::ceil(half.width))), std::max(1, static_cast<int>(std::ceil(half.height)))));
            // Without memory for a smaller copy the picture is still drawn, from the last size
            // reached.
            if (cairo_surface_status(halved.get()) != CAIRO_STATUS_SUCCESS)
                break;
            {
                CairoContextHandle context(cairo_create(halved.get()));
                cairo_scale(context.get(), fx, fy);
                cairo_set_source_surface(context.get(), part.get(), 0, 0);
                // At half size the centre of a new pixel falls midway between two old ones, so the
                // linear filter yields their mean. Filter and extend belong to the pattern, so
                // they must be set after cairo_set_source_surface(), which makes a new one.
                cairo_pattern_set_filter(cairo_get_source(context.get()), CAIRO_FILTER_BILINEAR);
                cairo_pattern_set_extend(cairo_get_source(context.get()), CAIRO_EXTEND_PAD);
                cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
                cairo_paint(context.get());
            }
            cairo_surface_flush(halved.get());
            part = std::move(halved);
            from = half;
        }
    }
    CairoPatternHandle handle(cairo_pattern_create_for_surface(part.get()));
    cairo_pattern_t* pattern = handle.get();
    cairo_matrix_t m;
    if (tile) {
        // A pattern matrix leads from user space to pattern pixels, the reverse of a drawing
        // scale. At 2 pixels a point, a part 10 pixels wide therefore repeats every 5 points.
        cairo_matrix_init_scale(&m, pixelsPerPoint, pixelsPerPoint);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    } else {
        cairo_matrix_init_scale(&m, from.width / destination.width(), from.height / destination.height());
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    }
    // The translation applies before the scale, so the destination's corner lands on the part's
    // first pixel. With 40 pixels over a destination 20 wide at x 10, the point x 15 reads pixel
    // (15 - 10) * 2 = 10.
    cairo_matrix_translate(&m, -destination.x(), -destination.y());
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, !tile && upright ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, destination.x(), destination.y(), destination.width(), destination.height());
    cairo_fill(cr);
}

// Cuts the surface into three columns and three rows at the caps and draws the cells separately:
// corners keep their size as long as the caps fit, edges grow along one axis and the centre along
// both.
void ImagePainter::drawWithCaps(cairo_t* cr, cairo_surface_t* surface, const Image& image, const Rect& rect)
{
    Size points = image.size();
    double pixelWidth = cairo_image_surface_get_width(surface);
    double pixelHeight = cairo_image_surface_get_height(surface);
    // The image's size in points divides here, so both its sides must be above zero.
    double ppx = pixelWidth / points.width, ppy = pixelHeight / points.height;
    const EdgeInsets& caps = image.capInsets();
    // Brings a pair of caps within the room, keeping their proportion: 30 and 10 in a room of 20
    // become 15 and 5. The middle is then empty and drawSurface() skips it. Negative caps count as
    // none.
    auto clampCaps = [](double a, double b, double room) {
        a = std::max(0.0, a), b = std::max(0.0, b);
        if (a + b > room && a + b > 0) {
            double k = room / (a + b);
            a *= k, b *= k;
        }
        return std::pair { a, b };
    };
    auto [left, right] = clampCaps(caps.left, caps.right, points.width);
    auto [top, bottom] = clampCaps(caps.top, caps.bottom, points.height);
    // Caps that do not fit the destination shrink with it.
    auto [dLeft, dRight] = clampCaps(left, right, rect.width());
    auto [dTop, dBottom] = clampCaps(top, bottom, rect.height());

    // The cuts are rounded to whole pixels so that no cell starts inside one. An image 10 points
    // wide at 2 pixels a point, with caps of 3 and 4, is cut at 0, 6, 12 and 20; drawn 50 points
    // wide from 0, its cells lie between 0, 3, 46 and 50.
    double srcX[4] = { 0, std::round(left * ppx), std::round((points.width - right) * ppx), pixelWidth };
    double srcY[4] = { 0, std::round(top * ppy), std::round((points.height - bottom) * ppy), pixelHeight };
    double dstX[4] = { rect.x(), rect.x() + dLeft, rect.maxX() - dRight, rect.maxX() };
    double dstY[4] = { rect.y(), rect.y() + dTop, rect.maxY() - dBottom, rect.maxY() };
    bool tile = image.resizingMode() == Image::ResizingMode::Tile;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect source { srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row] };
            Rect destination { dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row] };
            bool middle = row == 1 || col == 1;
            // Corners are not tiled, even in tile mode: their source and destination correspond,
            // so there is nothing to repeat.
            drawSurface(cr, surface, source, destination, tile && middle, ppx);
        }
    }
}

bool ImagePainter::drawArtWithCaps(cairo_t* cr, const Image& image, const Rect& rect)
{
    double dx = 1, dy = 1;
    cairo_user_to_device_distance(cr, &dx, &dy);
    // The pixel scale is rounded up to quarters, so nearby zooms share a surface, and held between
    // 1 and 4: 1.3 becomes 1.5. Above 4 the kept pixels are enlarged.
    double scale = std::clamp(std::ceil(std::max(std::abs(dx), std::abs(dy)) * 4) / 4, 1.0, 4.0);
    Size size = image.size();
    auto key = std::make_pair(image.art(), scale);
    auto it = m_artSurfaces.find(key);
    if (it == m_artSurfaces.end()) {
        int width = std::max(1, static_cast<int>(std::lround(size.width * scale)));
        int height = std::max(1, static_cast<int>(std::lround(size.height * scale)));
        CairoSurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        bool drawn = false;
        if (cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS) {
            CairoContextHandle context(cairo_create(surface.get()));
            // Scaled by the rounded pixel sides rather than by the scale itself, so the art
            // reaches exactly to the surface's edges: 10.3 points at 1.5 give 15 pixels, and thus
            // a factor of 15 / 10.3.
            cairo_scale(context.get(), static_cast<double>(width) / size.width, static_cast<double>(height) / size.height);
            drawn = m_vector.draw(context.get(), *image.art(), size, { 0, 0, size.width, size.height }, VectorArtPainter::Layers::Shapes);
            cairo_surface_flush(surface.get());
        }
        if (!drawn)
            surface.reset();
        // A failure is kept as null, so art that cannot be drawn is not tried again at this scale.
        it = m_artSurfaces.emplace(key, std::move(surface)).first;
    }
    if (!it->second)
        return false;
    cairo_save(cr);
    drawWithCaps(cr, it->second.get(), image, rect.standardized());
    cairo_restore(cr);
    Rect standard = rect.standardized();
    // The words get a box of the image's own size, centred in the rectangle: for an image 100 wide
    // drawn 200 wide it starts 50 in. They are left out of the kept surface, where cutting at the
    // caps would stretch them.
    Rect words { standard.midX() - size.width / 2, standard.midY() - size.height / 2, size.width, size.height };
    m_vector.draw(cr, *image.art(), size, words, VectorArtPainter::Layers::Words);
    return true;
}

bool ImagePainter::drawArt(cairo_t* cr, const Image& image, const Rect& rect)
{
    const EdgeInsets& caps = image.capInsets();
    bool hasCaps = caps.left > 0 || caps.right > 0 || caps.top > 0 || caps.bottom > 0;
    // At the image's own size the caps change nothing, so the vectors are drawn directly, without
    // the detour over pixels.
    return hasCaps && rect.size != image.size() ? drawArtWithCaps(cr, image, rect) : m_vector.draw(cr, *image.art(), image.size(), rect.standardized());
}

void ImagePainter::drawImage(cairo_t* cr, const Image& image, const Rect& rect)
{
    if (rect.width() == 0 || rect.height() == 0)
        return;
    if (const auto& art = image.art()) {
        // The words of text layers are part of the picture: they follow the language.
        std::string words;
        for (const auto& layer : art->layers) {
            if (layer.kind == ImageArt::Layer::Kind::Text) {
                // The translated words become part of what the cache compares, so a picture made
                // in one language is not taken for the same art in another.
                words += localizedString(layer.textKey);
                words += '\n';
            }
        }
        auto outcome = m_rasterCache.draw(
            cr, art, RasterCache::Keeping::Hold, words, image.size(), rect, [&](cairo_t* context) { return drawArt(context, image, rect); },
            [&] { return identityOfArt(image); });
        // When the cache declines, the art is drawn straight onto the context. When drawing fails
        // either way, control goes on to the image's other sources and at last its placeholder.
        if (outcome == RasterCache::Outcome::Drawn || (outcome == RasterCache::Outcome::NotCached && drawArt(cr, image, rect)))
            return;
    }
    const EdgeInsets& caps = image.capInsets();
    const bool hasCaps = caps.left > 0 || caps.right > 0 || caps.top > 0 || caps.bottom > 0;
    // Images with a file or caps are left to surfaceFor() below, since caps need the surface
    // itself to cut from and a file takes precedence over the bitmap.
    if (const auto& bitmap = image.bitmap(); bitmap && image.file().empty() && !hasCaps) {
        // A decoded picture is scaled to the size it is shown once, then copied while it lives.
        auto paint = [&](cairo_t* context) {
            // Its pixels for the painter only while they are drawn: in the scratch pixels, unless
            // it was converted for keeps.
            CairoSurfaceHandle scratch;
            cairo_surface_t* surface = keptSurfaceFor(image);
            if (!surface) {
                scratch = surfaceFromBitmap(*bitmap, image.imageOrientation(), &m_scratch);
                surface = scratch.get();
            }
            if (surface) {
                Rect whole { 0, 0, static_cast<double>(cairo_image_surface_get_width(surface)), static_cast<double>(cairo_image_surface_get_height(surface)) };
                drawSurface(context, surface, whole, rect.standardized(), false, 1);
                // Nothing may hold the scratch pixels once they are drawn.
                cairo_set_source_rgba(context, 0, 0, 0, 0);
            }
            // Finishing cuts the surface off from the scratch pixels, even if something still
            // holds a reference to it. It must come before the swap below, which may free them.
            if (scratch)
                cairo_surface_finish(scratch.get());
            scratch.reset();
            // The limit of 16 MiB is 2048 x 2048 pixels at 4 bytes each; exactly that much is
            // still kept. The swap frees the memory, which clear() would not do.
            if (m_scratch.size() * sizeof(uint32_t) > MaximumScratchBytes)
                std::vector<uint32_t>().swap(m_scratch);
            return surface != nullptr;
        };
        // The orientation goes where art passes its words, so one bitmap shown in two orientations
        // is not taken for a single picture.
        const auto outcome = m_rasterCache.draw(cr, bitmap, RasterCache::Keeping::Watch, std::to_string(static_cast<int>(image.imageOrientation())), image.size(), rect, paint);
        if (outcome == RasterCache::Outcome::Drawn)
            return;
        // A failed conversion goes straight to the placeholder, as surfaceFor() would only attempt
        // the same one again. A picture the cache declined goes on below and is converted for
        // keeps.
        if (outcome == RasterCache::Outcome::Failed) {
            if (image.placeholder())
                drawPlaceholder(cr, *image.placeholder(), rect);
            return;
        }
    }
    cairo_surface_t* surface = surfaceFor(image);
    if (!surface) {
        if (image.placeholder())
            drawPlaceholder(cr, *image.placeholder(), rect);
        return;
    }
    cairo_save(cr);
    Size size = image.size();
    // The size is checked because drawWithCaps() divides by it. At its own size the image is drawn
    // whole, as the caps would make no difference.
    if (hasCaps && size.width > 0 && size.height > 0 && rect.size != size) {
        drawWithCaps(cr, surface, image, rect.standardized());
    } else {
        Rect whole { 0, 0, static_cast<double>(cairo_image_surface_get_width(surface)), static_cast<double>(cairo_image_surface_get_height(surface)) };
        drawSurface(cr, surface, whole, rect.standardized(), false, 1);
    }
    // Also puts back the earlier source, so the context lets go of the pattern over the kept
    // surface.
    cairo_restore(cr);
}

}
