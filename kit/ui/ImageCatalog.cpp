/*
 * Turns the JSON manifests of the images folder into Image objects, lazily and once per name. The
 * first lookup parses the manifests and files a pointer to each entry under its name; asking for a
 * name then takes its entries out of that pending map, builds the first good one and caches it.
 * Faults met on the way are collected as text instead of being thrown. The methods ending in
 * Locked, and loadManifest, work on state guarded by m_mutex and expect the caller to hold it,
 * since the public methods lock it once and the mutex is not recursive.
 */
#include "kit/ui/ImageCatalog.h"

#include "kit/base/Resources.h"

#include "kit/base/GLibHandles.h"
#include "kit/ui/SvgLibrary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kit {

namespace {

const Color DefaultPlaceholderColor = Color::colorWithHexRGB("C8CDD0");

std::optional<Image::Shape> shapeNamed(const std::string& s)
{
    if (s == "rect")
        return Image::Shape::Rect;
    if (s == "circle")
        return Image::Shape::Circle;
    if (s == "roundrect")
        return Image::Shape::RoundedRect;
    return std::nullopt;
}

// [x, y, width, height] with a positive size.
std::optional<Rect> rectFrom(const nlohmann::json& value)
{
    if (!value.is_array() || value.size() != 4)
        return std::nullopt;
    for (const auto& v : value) {
        if (!v.is_number())
            return std::nullopt;
    }
    Rect r { value[0].get<double>(), value[1].get<double>(), value[2].get<double>(), value[3].get<double>() };
    // Only the width and height are checked; x and y may be zero or negative.
    if (!(r.width() > 0) || !(r.height() > 0))
        return std::nullopt;
    return r;
}

// Accepts six hex digits with or without a leading '#', so "10AF80" and "#10AF80" pass while the
// short form "FFF" does not.
bool isHexColor(const nlohmann::json& value)
{
    if (!value.is_string())
        return false;
    std::string text = value.get<std::string>();
    if (!text.empty() && text[0] == '#')
        text.erase(0, 1);
    // The cast matters because isxdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII text.
    return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool isDrawableSvg(const std::string& text)
{
    // Without the library no document is drawn: the entry draws as its placeholder.
    const SvgLibrary* svg = SvgLibrary::shared();
    if (!svg)
        return true;
    GError* error = nullptr;
    RsvgHandle* handle = svg->newFromData(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
    // Takes over the error only after the call that may set it, so it is released on both returns
    // below.
    GErrorHandle owned(error);
    if (!handle)
        return false;
    g_object_unref(handle);
    return true;
}

}

// Looks for the icon one level below each root's scalable folder, in whichever subfolder holds it.
// The roots are tried in order and the first hit wins, so an icon in an earlier data folder hides
// one of the same name in a later folder.
std::filesystem::path ImageCatalog::themeIconFile(std::string_view name)
{
    // Icon names are plain words; anything else could walk out of the theme's folders.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
        return {};
    // $XDG_DATA_DIRS first; the system folders after it, for sessions that set it without them.
    std::string dirs = "/usr/local/share:/usr/share";
    // With XDG_DATA_DIRS set to "/opt/share" the search list becomes
    // "/opt/share:/usr/local/share:/usr/share".
    if (const char* xdg = std::getenv("XDG_DATA_DIRS"); xdg && *xdg)
        dirs = std::string(xdg) + ":" + dirs;
    std::string file = std::string(name) + ".svg";
    std::error_code ec;
    // The last piece has no colon after it: end becomes the length of the list and start one more
    // than that, which ends the loop.
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::filesystem::path root = std::filesystem::path(dirs.substr(start, end - start)) / "icons" / IconTheme / "scalable";
        start = end + 1;
        // A root that does not exist sets ec, so its loop body never runs. Looking for the file in
        // a subfolder that lacks it can set ec too, but increment runs before the loop test and
        // resets it, so the next subfolder is still searched.
        for (std::filesystem::directory_iterator it(root, ec), last; !ec && it != last; it.increment(ec)) {
            auto candidate = it->path() / file;
            if (std::filesystem::is_regular_file(candidate, ec))
                return candidate;
        }
        ec.clear();
    }
    return {};
}

ImageCatalog& ImageCatalog::shared()
{
    // The catalog is never deleted, so references to it stay valid even while other static objects
    // are destroyed at exit.
    static auto* catalog = new ImageCatalog;
    return *catalog;
}

void ImageCatalog::reset()
{
    // Images already handed out live on through their shared pointers. The entries hold raw
    // pointers into the parsed manifests, so the two must be cleared together, under one lock.
    std::lock_guard lock(m_mutex);
    m_loaded = false;
    m_images.clear();
    m_sources.clear();
    m_problems.clear();
    m_entries.clear();
    m_manifests.clear();
    m_drawingsChecked = false;
}

void ImageCatalog::loadLocked()
{
    if (m_loaded)
        return;
    // Set before reading, so a missing or empty folder is tried once and not again on each lookup.
    m_loaded = true;
    std::error_code ec;
    auto folder = Resources::path("images");
    std::vector<std::filesystem::path> manifests;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json")
            manifests.push_back(it->path());
    }
    // Directory order is unspecified. Sorting makes the winner among entries of the same name, and
    // the order of the listed problems, the same on each run.
    std::sort(manifests.begin(), manifests.end());
    for (const auto& manifest : manifests)
        loadManifest(manifest);
}

void ImageCatalog::loadManifest(const std::filesystem::path& path)
{
    const std::string file = path.filename().string();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error gives a discarded value, which is tested next,
    // instead of a throw.
    auto json = std::make_shared<nlohmann::json>(nlohmann::json::parse(text.str(), nullptr, false));
    if (json->is_discarded() || !json->is_object()) {
        m_problems.push_back(file + ": not a JSON object");
        return;
    }
    for (const auto& [name, entry] : json->items()) {
        // The entry is kept as a pointer into the parsed document, not as a copy. It stays valid
        // because the document is kept in m_manifests below, and moving the shared pointer there
        // does not move the document itself.
        if (!m_images.contains(name))
            m_entries[name].push_back({ path, &entry });
    }
    m_manifests.push_back(std::move(json));
}

std::shared_ptr<const Image> ImageCatalog::imageLocked(std::string_view name)
{
    loadLocked();
    if (auto it = m_images.find(name); it != m_images.end())
        return it->second;
    auto pending = m_entries.find(name);
    // This is also the answer for a name whose entries all failed: they were taken out at the
    // first lookup, so later ones return null without listing the same faults again.
    if (pending == m_entries.end())
        return nullptr;
    // The name may be the pending entry's own key (makeAllLocked): copied before the entry goes.
    const std::string key(name);
    // The entries leave the map before any of them is built, whether or not one turns out good.
    // That gives each entry a single attempt and lets the loop in makeAllLocked come to an end.
    const std::vector<Entry> entries = std::move(pending->second);
    m_entries.erase(pending);
    std::shared_ptr<const Image> made;
    for (const auto& entry : entries) {
        const std::string file = entry.manifest.filename().string();
        // A problem reads like: kit.json: "back_normal": size must be positive.
        auto fault = [&](const std::string& what) { m_problems.push_back(file + ": \"" + key + "\": " + what); };
        // After a success the loop goes on only to report the remaining entries as duplicates;
        // their own content is not examined.
        if (made) {
            fault("already given in " + m_sources[key]);
            continue;
        }
        std::string why;
        std::vector<std::string> notices;
        auto image = imageFrom(key, *entry.json, entry.manifest, &why, &notices);
        // Notices are listed even though the image is kept; only a null image makes the loop try
        // the next manifest's entry.
        for (const auto& notice : notices)
            fault(notice);
        if (!image) {
            fault(why);
            continue;
        }
        m_sources.emplace(key, file);
        m_images.emplace(key, image);
        made = std::move(image);
    }
    return made;
}

void ImageCatalog::makeAllLocked()
{
    loadLocked();
    // Each call removes the entry it is given, so begin() is a new name every time round and the
    // loop ends when none is pending.
    while (!m_entries.empty())
        imageLocked(m_entries.begin()->first);
    if (m_drawingsChecked)
        return;
    // The flag keeps repeated calls from adding the same drawing faults again; reset() clears it.
    m_drawingsChecked = true;
    for (const auto& [name, image] : m_images) {
        if (!image->art())
            continue;
        for (const auto& layer : image->art()->layers) {
            // Theme icons have a file and are passed over, so only drawings written in a manifest
            // are parsed. One bad drawing is enough to report the image, hence the break. The
            // image itself is left as it is.
            if (layer.kind == ImageArt::Layer::Kind::Svg && layer.svgFile.empty() && !isDrawableSvg(layer.svgText)) {
                m_problems.push_back(m_sources[name] + ": \"" + name + "\": \"svg\" is not a drawable SVG document; drawn as its placeholder");
                break;
            }
        }
    }
}

// Separates two kinds of trouble: a fault drops the whole entry, so a later manifest may supply
// the name, while a notice keeps the image, with its size, and lets it fall back to the
// placeholder.
std::shared_ptr<Image> ImageCatalog::imageFrom(const std::string& name, const nlohmann::json& entry, const std::filesystem::path& path, std::string* fault, std::vector<std::string>* notices)
{
    auto fail = [&](const std::string& what) -> std::shared_ptr<Image> {
        *fault = what;
        return nullptr;
    };
    if (!entry.is_object())
        return fail("not an object");
    auto size = entry.find("size");
    if (size == entry.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() || !(*size)[1].is_number())
        return fail("needs \"size\": [width, height]");
    Size points { (*size)[0].get<double>(), (*size)[1].get<double>() };
    if (!(points.width > 0) || !(points.height > 0))
        return fail("size must be positive");
    Image::Placeholder placeholder { Image::Shape::Rect, DefaultPlaceholderColor };
    if (auto shape = entry.find("shape"); shape != entry.end()) {
        auto s = shape->is_string() ? shapeNamed(shape->get<std::string>()) : std::nullopt;
        if (!s)
            return fail("unknown shape");
        placeholder.shape = *s;
    }
    if (auto color = entry.find("color"); color != entry.end()) {
        if (!color->is_string())
            return fail("color must be hex text");
        placeholder.color = Color::colorWithHexRGB(color->get<std::string>());
    }
    std::filesystem::path png;
    if (auto f = entry.find("file"); f != entry.end()) {
        std::string relative = f->is_string() ? f->get<std::string>() : std::string();
        // Only plain file names beside the manifests.
        if (relative.empty() || relative.find('/') != std::string::npos || relative == "." || relative == "..")
            return fail("\"file\" must be a file name beside the manifest");
        png = path.parent_path() / relative;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(png, ec)) {
            notices->push_back("file " + relative + " is missing; drawn as its placeholder");
            // An empty path is how Image says it has no file, so whoever draws it moves on to the
            // placeholder.
            png.clear();
        }
    }
    std::shared_ptr<const ImageArt> art;
    if (auto layers = entry.find("art"); layers != entry.end()) {
        std::string why, missingIcon;
        // There are three outcomes: art with both strings empty, null with why set for a bad
        // layer, and null with missingIcon set. Only the second rejects the entry.
        art = artFrom(*layers, points, &why, &missingIcon);
        if (!why.empty())
            return fail(why);
        if (!missingIcon.empty())
            notices->push_back("theme icon " + missingIcon + " is not installed; drawn as its placeholder");
    }
    // makeNamed hands out a const image, so a copy is made that can still be given its art.
    auto image = std::shared_ptr<Image>(new Image(*Image::makeNamed(name, points, png, placeholder)));
    image->m_art = std::move(art);
    return image;
}

std::shared_ptr<const ImageArt> ImageCatalog::artFrom(const nlohmann::json& layers, Size points, std::string* why, std::string* missingIcon)
{
    auto fail = [&](const std::string& what) -> std::shared_ptr<const ImageArt> {
        *why = what;
        return nullptr;
    };
    if (!layers.is_array() || layers.empty())
        return fail("\"art\" must be a list of layers");
    auto art = std::make_shared<ImageArt>();
    for (const auto& item : layers) {
        if (!item.is_object())
            return fail("an art layer is not an object");
        ImageArt::Layer layer;
        // Without a "frame" the layer covers the whole box: an image of size [90, 30] gives the
        // frame 0, 0, 90, 30.
        layer.frame = { 0, 0, points.width, points.height };
        if (auto frame = item.find("frame"); frame != item.end()) {
            auto r = rectFrom(*frame);
            if (!r)
                return fail("a layer's \"frame\" must be [x, y, width, height]");
            layer.frame = *r;
        }
        if (auto crop = item.find("crop"); crop != item.end()) {
            auto r = rectFrom(*crop);
            if (!r)
                return fail("a layer's \"crop\" must be [x, y, width, height]");
            layer.crop = *r;
        }
        if (auto tint = item.find("tint"); tint != item.end()) {
            if (!isHexColor(*tint))
                return fail("a layer's \"tint\" must be hex text");
            layer.tint = Color::colorWithHexRGB(tint->get<std::string>());
        }
        if (auto stretch = item.find("stretch"); stretch != item.end()) {
            if (!stretch->is_boolean())
                return fail("a layer's \"stretch\" must be true or false");
            layer.stretch = stretch->get<bool>();
        }
        auto icon = item.find("icon"), svg = item.find("svg"), text = item.find("text");
        // Each test counts as 0 or 1, so a layer with both "icon" and "text" gives 2 and one with
        // none gives 0; both are refused.
        int kinds = (icon != item.end()) + (svg != item.end()) + (text != item.end());
        if (kinds != 1)
            return fail("a layer is one of \"icon\", \"svg\" or \"text\"");
        if (icon != item.end()) {
            if (!icon->is_string())
                return fail("\"icon\" must be a theme icon's name");
            layer.iconName = icon->get<std::string>();
            layer.svgFile = themeIconFile(layer.iconName);
            // Only the first missing icon is remembered, and the loop carries on so that a
            // malformed layer further down is still found and rejects the entry.
            if (layer.svgFile.empty() && missingIcon->empty())
                *missingIcon = layer.iconName;
        } else if (svg != item.end()) {
            // Whether librsvg can draw it is checked with the whole set (problems()): a start that
            // finds its pictures on disk never opens the library.
            if (!svg->is_string() || svg->get<std::string>().empty())
                return fail("\"svg\" is not a drawable SVG document");
            layer.svgText = svg->get<std::string>();
        } else {
            if (!text->is_string() || text->get<std::string>().empty())
                return fail("\"text\" must be a strings-table key");
            layer.kind = ImageArt::Layer::Kind::Text;
            layer.textKey = text->get<std::string>();
            // The text defaults are white here, and size 13 and not bold from the Layer struct.
            layer.textColor = Color::whiteColor();
            if (auto color = item.find("color"); color != item.end()) {
                if (!isHexColor(*color))
                    return fail("a text layer's \"color\" must be hex text");
                layer.textColor = Color::colorWithHexRGB(color->get<std::string>());
            }
            if (auto size = item.find("size"); size != item.end()) {
                if (!size->is_number() || !(size->get<double>() > 0))
                    return fail("a text layer's \"size\" must be positive");
                layer.fontSize = size->get<double>();
            }
            if (auto bold = item.find("bold"); bold != item.end()) {
                if (!bold->is_boolean())
                    return fail("a text layer's \"bold\" must be true or false");
                layer.bold = bold->get<bool>();
            }
        }
        art->layers.push_back(std::move(layer));
    }
    // One missing icon discards all the layers, including those that could be drawn, so a picture
    // is never shown in part.
    if (!missingIcon->empty())
        return nullptr;
    return art;
}

std::shared_ptr<const Image> ImageCatalog::imageNamed(std::string_view name)
{
    std::lock_guard lock(m_mutex);
    return imageLocked(name);
}

bool ImageCatalog::contains(std::string_view name)
{
    // Goes through imageNamed, so asking about a name also builds its image and may add to the
    // problems. It must not take the lock itself, as imageNamed does.
    return imageNamed(name) != nullptr;
}

std::vector<std::string> ImageCatalog::names()
{
    std::lock_guard lock(m_mutex);
    makeAllLocked();
    std::vector<std::string> out;
    // The names come out sorted, because the map is ordered by key, and include registered images
    // but not names whose entries all failed.
    for (const auto& [name, image] : m_images)
        out.push_back(name);
    return out;
}

std::vector<std::string> ImageCatalog::problems()
{
    std::lock_guard lock(m_mutex);
    makeAllLocked();
    // Returns a copy made under the lock, so the caller's list does not change when later lookups
    // add faults.
    return m_problems;
}

void ImageCatalog::registerImage(const std::string& name, Size size, Image::Placeholder placeholder)
{
    std::lock_guard lock(m_mutex);
    // The manifests are loaded first so that the name's pending entries exist and can be erased;
    // the registered image then stands in their place. Pictures already handed out under that name
    // do not change.
    loadLocked();
    m_entries.erase(name);
    m_images[name] = Image::makeNamed(name, size, {}, placeholder);
    m_sources[name] = "(registered)";
}

}
