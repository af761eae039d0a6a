/*
 * Produces thumbnails for requesters, each known by an address, and remembers both the results and
 * the refusals. A request is answered at once from a given picture, a known refusal or a kept
 * thumbnail; otherwise the asset is decoded on a background queue and the answer is posted to the
 * main thread. The maps are touched only outside the background work, so they need no lock; the
 * background task shares just an atomic flag that tells it whether it is still wanted.
 */
#include "kit/services/PhotoThumbnails.h"

#include "kit/base/DispatchQueue.h"
#include "kit/services/PhotoAsset.h"
#include "kit/ui/Image.h"

namespace kit {

namespace {

// Never destroyed: a decoding may still run when the process ends.
DispatchQueue& decodingQueue()
{
    static auto* queue = new std::shared_ptr<DispatchQueue>(DispatchQueue::create("kit.photos.thumbnails", DispatchQueue::Kind::Concurrent, 2));
    return **queue;
}

size_t bytesOf(const Image& image)
{
    // An image without a bitmap counts as 0 bytes towards the limit.
    const auto& bitmap = image.bitmap();
    return bitmap ? bitmap->rgba.size() : 0;
}

}

// m_self exists to be watched: decodings hold it weakly, so once this object is destroyed their
// results find nothing to report to.
PhotoThumbnails::PhotoThumbnails(size_t byteLimit)
    : m_byteLimit(byteLimit)
    , m_self(std::make_shared<PhotoThumbnails*>(this))
{
}

PhotoThumbnails::~PhotoThumbnails()
{
    // Decodings that have not started yet see the flag and skip their work.
    for (auto& [requester, request] : m_requests)
        *request.wanted = false;
}

void PhotoThumbnails::waitUntilIdle()
{
    // Waits for the decodings only. Their answers are posted to the main queue, so handlers may
    // still be due when this returns.
    decodingQueue().waitUntilIdle();
}

bool PhotoThumbnails::isUnavailable(const PhotoAsset& asset) const
{
    return m_unavailable.contains(&asset);
}

void PhotoThumbnails::cancel(const void* requester)
{
    auto found = m_requests.find(requester);
    if (found == m_requests.end())
        return;
    *found->second.wanted = false;
    m_requests.erase(found);
}

void PhotoThumbnails::request(const void* requester, const std::shared_ptr<const PhotoAsset>& asset, int side, Handler handler)
{
    // A requester has at most one request. Dropping the old one first keeps a late picture out of
    // a reused cell, also when the new request is answered at once.
    cancel(requester);
    if (!asset)
        return;
    if (asset->image()) {
        handler(asset->image());
        return;
    }
    if (m_unavailable.contains(asset.get())) {
        handler(nullptr);
        return;
    }
    // A larger thumbnail serves a smaller request: one kept for side 184 answers 92, but 276 is
    // decoded anew. splice moves the entry to the front while the iterator stored with it stays
    // valid.
    if (auto kept = m_kept.find(asset.get()); kept != m_kept.end() && kept->second.side >= side) {
        m_recent.splice(m_recent.begin(), m_recent, kept->second.recent);
        handler(kept->second.image);
        return;
    }
    // Written here and read on the decoding queue, hence atomic. Its address also identifies this
    // request in didDecode.
    auto wanted = std::make_shared<std::atomic<bool>>(true);
    m_requests[requester] = Request { wanted, asset, std::move(handler) };
    std::weak_ptr<PhotoThumbnails*> self = m_self;
    decodingQueue().async([self, requester, wanted, asset, side] {
        // A cell that scrolled away before its turn costs nothing.
        if (!*wanted)
            return;
        auto thumbnail = asset->thumbnail(side);
        std::shared_ptr<const Image> image = thumbnail ? *thumbnail : nullptr;
        const bool refused = !thumbnail || !image;
        DispatchQueue::asyncMain([self, requester, wanted, asset, side, image = std::move(image), refused]() mutable {
            if (auto alive = self.lock())
                (*alive)->didDecode(requester, wanted, asset, side, std::move(image), refused);
        });
    });
}

void PhotoThumbnails::didDecode(const void* requester, const std::shared_ptr<std::atomic<bool>>& wanted, const std::shared_ptr<const PhotoAsset>& asset, int side, std::shared_ptr<const Image> image, bool refused)
{
    // Recorded even if the request was cancelled during the decoding, so the work done still
    // serves the next request.
    if (refused)
        m_unavailable.emplace(asset.get(), asset);
    else
        keep(asset, side, image);
    auto found = m_requests.find(requester);
    // The same requester may have asked for another picture since; comparing the flags keeps this
    // result from answering that newer request.
    if (found == m_requests.end() || found->second.wanted != wanted)
        return;
    // Taken out and erased before the call, since the handler may make a new request and so change
    // the map.
    auto handler = std::move(found->second.handler);
    m_requests.erase(found);
    handler(refused ? nullptr : image);
}

void PhotoThumbnails::keep(const std::shared_ptr<const PhotoAsset>& asset, int side, const std::shared_ptr<const Image>& image)
{
    if (auto old = m_kept.find(asset.get()); old != m_kept.end()) {
        // The replaced thumbnail's bytes must leave the total, or the asset would be counted
        // twice.
        m_bytes -= old->second.bytes;
        m_recent.erase(old->second.recent);
        m_kept.erase(old);
    }
    const size_t bytes = bytesOf(*image);
    // Goes first, because the kept entry stores the iterator to this new front element.
    m_recent.push_front(asset.get());
    m_kept.emplace(asset.get(), Kept { asset, image, bytes, side, m_recent.begin() });
    m_bytes += bytes;
    // The least recently shown go first; the newest stays even alone over the limit.
    while (m_bytes > m_byteLimit && m_recent.size() > 1) {
        // With a limit of 100 and 40 + 40 kept, adding 50 makes 130; dropping the oldest leaves 90
        // and the loop stops.
        auto oldest = m_kept.find(m_recent.back());
        m_bytes -= oldest->second.bytes;
        m_kept.erase(oldest);
        m_recent.pop_back();
    }
}

}
