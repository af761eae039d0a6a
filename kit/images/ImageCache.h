#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace kit {

class Image;

// The decoded pictures of the image loader, by address, bounded in bytes of pixels: putting a
// picture past the bound drops the least recently used ones first. A picture larger than the whole
// bound is not kept. Main thread (the loader's side); no locking.
class ImageCache {
public:
    explicit ImageCache(size_t costLimit);

    // The picture for the address, made the most recently used; null when it is not kept.
    const std::shared_ptr<const Image>* imageForKey(const std::string& key);
    void setImage(const std::string& key, std::shared_ptr<const Image>);
    void removeImage(const std::string& key);
    void removeAllImages();

    size_t costLimit() const { return m_costLimit; }
    void setCostLimit(size_t);
    size_t totalCost() const { return m_totalCost; }
    size_t count() const { return m_entries.size(); }

    // Bytes of pixels a picture holds (4 a pixel; a picture without pixels counts 1).
    static size_t costOf(const Image&);

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const Image> image;
        size_t cost = 0;
    };
    void trim();

    size_t m_costLimit = 0;
    size_t m_totalCost = 0;
    // Most recently used first.
    std::list<Entry> m_order;
    std::unordered_map<std::string, std::list<Entry>::iterator> m_entries;
};

}
