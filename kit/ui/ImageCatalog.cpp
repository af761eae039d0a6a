#include "kit/ui/ImageCatalog.h"

#include "kit/base/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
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

}

ImageCatalog& ImageCatalog::shared()
{
    static auto* catalog = new ImageCatalog;
    return *catalog;
}

void ImageCatalog::reset()
{
    std::lock_guard lock(m_mutex);
    m_loaded = false;
    m_images.clear();
    m_sources.clear();
    m_problems.clear();
}

void ImageCatalog::loadLocked()
{
    if (m_loaded)
        return;
    m_loaded = true;
    std::error_code ec;
    auto folder = Resources::path("images");
    std::vector<std::filesystem::path> manifests;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json")
            manifests.push_back(it->path());
    }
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
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        m_problems.push_back(file + ": not a JSON object");
        return;
    }
    for (const auto& [name, entry] : json.items()) {
        // The binding is copied: lambdas capture structured bindings only from clang 16 on.
        auto fault = [&, name = name](const std::string& what) { m_problems.push_back(file + ": \"" + name + "\": " + what); };
        if (auto seen = m_sources.find(name); seen != m_sources.end()) {
            fault("already given in " + seen->second);
            continue;
        }
        if (!entry.is_object()) {
            fault("not an object");
            continue;
        }
        auto size = entry.find("size");
        if (size == entry.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() || !(*size)[1].is_number()) {
            fault("needs \"size\": [width, height]");
            continue;
        }
        Size points { (*size)[0].get<double>(), (*size)[1].get<double>() };
        if (!(points.width > 0) || !(points.height > 0)) {
            fault("size must be positive");
            continue;
        }
        Image::Placeholder placeholder { Image::Shape::Rect, DefaultPlaceholderColor };
        if (auto shape = entry.find("shape"); shape != entry.end()) {
            auto s = shape->is_string() ? shapeNamed(shape->get<std::string>()) : std::nullopt;
            if (!s) {
                fault("unknown shape");
                continue;
            }
            placeholder.shape = *s;
        }
        if (auto color = entry.find("color"); color != entry.end()) {
            if (!color->is_string()) {
                fault("color must be hex text");
                continue;
            }
            placeholder.color = Color::colorWithHexRGB(color->get<std::string>());
        }
        std::filesystem::path png;
        if (auto f = entry.find("file"); f != entry.end()) {
            std::string relative = f->is_string() ? f->get<std::string>() : std::string();
            // Only plain file names beside the manifests.
            if (relative.empty() || relative.find('/') != std::string::npos || relative == "." || relative == "..") {
                fault("\"file\" must be a file name beside the manifest");
                continue;
            }
            png = path.parent_path() / relative;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(png, ec)) {
                fault("file " + relative + " is missing; drawn as its placeholder");
                png.clear();
            }
        }
        m_sources.emplace(name, file);
        m_images.emplace(name, Image::makeNamed(name, points, png, placeholder));
    }
}

std::shared_ptr<const Image> ImageCatalog::imageNamed(std::string_view name)
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    auto it = m_images.find(name);
    return it == m_images.end() ? nullptr : it->second;
}

bool ImageCatalog::contains(std::string_view name)
{
    return imageNamed(name) != nullptr;
}

std::vector<std::string> ImageCatalog::names()
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    std::vector<std::string> out;
    for (const auto& [name, image] : m_images)
        out.push_back(name);
    return out;
}

std::vector<std::string> ImageCatalog::problems()
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    return m_problems;
}

void ImageCatalog::registerImage(const std::string& name, Size size, Image::Placeholder placeholder)
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    m_images[name] = Image::makeNamed(name, size, {}, placeholder);
    m_sources[name] = "(registered)";
}

}
