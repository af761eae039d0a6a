#pragma once

#include "standin/Operation.h"
#include "standin/community/CommunityStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace standin {

class Context;

// The pictures of the community, served on the stand-in's host: news pictures (generated scenes
// drawn from the picture's name, or what the user posted, from the uploads) with their
// thumbnails, and the coin mall's product pictures. Generated pictures are PNGs drawn with cairo on
// first use and kept; the cache has a lock of its own because resource handlers run side by side.
class CommunityPictures {
public:
    CommunityPictures(Context& context, const CommunityStore& store)
        : m_context(context)
        , m_store(store)
    {
    }

    void registerOn(OperationTable& table);

    static constexpr int thumbnailWidth = 200;

    // A scene of `width` x `height` (a pitch, a ball, a few players) in colours drawn from `key`.
    static std::string drawScene(std::uint64_t key, int width, int height);
    static std::string drawProduct(const std::string& name, std::uint64_t key, int width, int height);

private:
    Answer news(const Call&, bool thumbnail);
    Answer product(const Call&, bool banner);
    // The cached bytes under `key`, drawn by `draw` the first time.
    template<typename Draw>
    std::shared_ptr<const std::string> cached(const std::string& key, Draw draw);

    Context& m_context;
    const CommunityStore& m_store;
    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<const std::string>> m_cache;
};

}
