/*
 * Keeps images in a list ordered by use, with a hash map from key to list node, so that finding,
 * reordering and evicting need no search. Map, list and running total describe the same entries
 * and have to change together.
 */
#include "kit/images/ImageCache.h"

#include "kit/ui/Image.h"

namespace kit {

ImageCache::ImageCache(size_t costLimit)
    : m_costLimit(costLimit)
{
}

const std::shared_ptr<const Image>* ImageCache::imageForKey(const std::string& key)
{
    auto found = m_entries.find(key);
    if (found == m_entries.end())
        return nullptr;
    // Splicing relinks the node without copying it, so the iterator held in the map stays valid.
    if (found->second != m_order.begin())
        m_order.splice(m_order.begin(), m_order, found->second);
    return &found->second->image;
}

void ImageCache::setImage(const std::string& key, std::shared_ptr<const Image> image)
{
    // Done before the checks below, so a null or oversized image still clears the key's old entry.
    removeImage(key);
    if (!image)
        return;
    size_t cost = costOf(*image);
    if (cost > m_costLimit)
        return;
    m_order.push_front(Entry { key, std::move(image), cost });
    m_entries.emplace(key, m_order.begin());
    m_totalCost += cost;
    trim();
}

void ImageCache::removeImage(const std::string& key)
{
    auto found = m_entries.find(key);
    if (found == m_entries.end())
        return;
    m_totalCost -= found->second->cost;
    m_order.erase(found->second);
    m_entries.erase(found);
}

void ImageCache::removeAllImages()
{
    m_entries.clear();
    m_order.clear();
    m_totalCost = 0;
}

void ImageCache::setCostLimit(size_t limit)
{
    m_costLimit = limit;
    trim();
}

size_t ImageCache::costOf(const Image& image)
{
    const auto& bitmap = image.bitmap();
    if (!bitmap || bitmap->rgba.empty())
        return 1;
    return bitmap->rgba.size();
}

void ImageCache::trim()
{
    while (m_totalCost > m_costLimit && !m_order.empty()) {
        const Entry& oldest = m_order.back();
        m_totalCost -= oldest.cost;
        // The key is a reference into the list node, so the map entry goes before the node does.
        m_entries.erase(oldest.key);
        m_order.pop_back();
    }
}

}
