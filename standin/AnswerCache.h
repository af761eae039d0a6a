#pragma once

#include "standin/Operation.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace standin {

// The answers of reading calls kept by the server (ServerOptions::answerCache): each is kept
// serialised (and gzip-compressed once, when it is JSON of more than 1 KB) and given again to the
// same call (same operation, parameters but "request_time" and "token", and user) until the world
// changes or the clock enters another second. A call without a token finds its kept answer
// before the server takes the world lock; one with a token after its sign-in check. An answer is
// kept only for the second it shows, so no call is given from the cache an older world than another
// call of that second was given (a reader of the live feed never goes back).
//
// Threads: any; what it keeps is guarded by its own mutexes. Whether the world has changed is told
// by the server's count of changes, which the cache only reads.
class AnswerCache {
public:
    // `generation`: the server's count of the world's changes, bumped whenever the world may have
    // changed; it outlives the cache.
    explicit AnswerCache(const std::atomic<std::uint64_t>& generation);
    AnswerCache(const AnswerCache&) = delete;
    AnswerCache& operator=(const AnswerCache&) = delete;

    // The key of a reading call in the cache.
    static std::string keyOf(const Call& call);
    // The answer kept for the key, unless the world has changed or the clock has entered another
    // second since it was kept.
    std::optional<Answer> find(const std::string& key, double now);
    // Keeps a reading call's answer, serialised and compressed, unless the world has changed since
    // the answer was made (at `generation`), the clock has entered another second, or the answer
    // shows an earlier second than the call's (Answer::ofEarlierSecond); the answer as kept.
    Answer keep(const std::string& key, double now, const Answer& answer, std::uint64_t generation);

private:
    // The gzip form of a body, made once for a body shared by many answers.
    std::shared_ptr<const std::string> gzipOf(const std::shared_ptr<const std::string>& body);

    const std::atomic<std::uint64_t>& m_generation;
    std::mutex m_cacheMutex;
    std::uint64_t m_cacheGeneration = 0; // guarded by m_cacheMutex, as are the two below
    std::int64_t m_cacheSecond = 0;
    std::unordered_map<std::string, Answer> m_cache;
    std::mutex m_gzipMutex;
    std::deque<std::pair<std::shared_ptr<const std::string>, std::shared_ptr<const std::string>>> m_gzipped; // guarded by m_gzipMutex
};

} // namespace standin
