#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>

namespace kit {

class DispatchQueue;
class Image;
class PhotoAsset;

// The thumbnails of the photo pickers' grid: each picture decoded off the main thread at the size
// its cell shows (PhotoAsset::thumbnail), only while a cell waits for it, and kept for the pages
// seen last (at most byteLimit bytes of pixels, the least recently shown going first). A cell that
// is given another picture or leaves the screen drops its request; a request nobody waits for any
// more is never decoded. A picture the decoder refuses is remembered as unavailable.
//
// Main thread; the decoding runs on a queue of two threads shared by every grid.
class PhotoThumbnails {
public:
    // The thumbnail, or null when the picture is unavailable.
    using Handler = std::function<void(const std::shared_ptr<const Image>&)>;

    // The last pages of a grid. With it, and only the cells on screen asking, the picker browsed to
    // the end of a folder of 5,000 photos with hostile entries peaks at about 131 MB of resident
    // memory (bench_photo_library).
    static constexpr size_t DefaultByteLimit = 24 * 1024 * 1024;

    explicit PhotoThumbnails(size_t byteLimit = DefaultByteLimit);
    ~PhotoThumbnails();
    PhotoThumbnails(const PhotoThumbnails&) = delete;
    PhotoThumbnails& operator=(const PhotoThumbnails&) = delete;

    // Asks for the asset's thumbnail of at least `side` pixels a side for a requester (a cell),
    // replacing the requester's earlier request. A kept thumbnail, or a known refusal, is handed
    // over before this returns; otherwise the handler runs later on the main thread, unless the
    // requester asks again or cancels first.
    void request(const void* requester, const std::shared_ptr<const PhotoAsset>&, int side, Handler);
    void cancel(const void* requester);
    // Whether the decoder refused the asset's picture.
    bool isUnavailable(const PhotoAsset&) const;

    size_t keptBytes() const { return m_bytes; }
    size_t keptCount() const { return m_kept.size(); }
    size_t pendingRequests() const { return m_requests.size(); }
    // Blocks until the decoding threads have nothing to do (tests and measurements).
    static void waitUntilIdle();

private:
    struct Request {
        std::shared_ptr<std::atomic<bool>> wanted;
        std::shared_ptr<const PhotoAsset> asset;
        Handler handler;
    };
    struct Kept {
        std::shared_ptr<const PhotoAsset> asset; // keeps the key valid
        std::shared_ptr<const Image> image;
        size_t bytes = 0;
        int side = 0;
        std::list<const PhotoAsset*>::iterator recent;
    };

    void didDecode(const void* requester, const std::shared_ptr<std::atomic<bool>>& wanted, const std::shared_ptr<const PhotoAsset>&, int side, std::shared_ptr<const Image>, bool refused);
    void keep(const std::shared_ptr<const PhotoAsset>&, int side, const std::shared_ptr<const Image>&);

    size_t m_byteLimit;
    size_t m_bytes = 0;
    std::unordered_map<const void*, Request> m_requests;
    std::unordered_map<const PhotoAsset*, Kept> m_kept;
    std::list<const PhotoAsset*> m_recent; // most recently shown first
    std::unordered_map<const PhotoAsset*, std::shared_ptr<const PhotoAsset>> m_unavailable;
    // Gone with this object, so the late results of its decodings are dropped.
    std::shared_ptr<PhotoThumbnails*> m_self;
};

}
