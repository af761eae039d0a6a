#include "standin/AnswerCache.h"

#include <climits>
#include <cmath>
#include <zlib.h>

namespace standin {

namespace {

// The gzip form of `bytes`; null when compression fails.
std::shared_ptr<const std::string> gzip(const std::string& bytes)
{
    if (bytes.size() > UINT_MAX)
        return nullptr;
    z_stream stream {};
    // A window of 15 bits, plus 16 for the gzip wrapper instead of zlib's own.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return nullptr;
    // Room for the worst case, so that one call compresses it all.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? std::make_shared<const std::string>(std::move(out)) : nullptr;
}

} // namespace

AnswerCache::AnswerCache(const std::atomic<std::uint64_t>& generation)
    : m_generation(generation)
{
}

std::string AnswerCache::keyOf(const Call& call)
{
    std::string key = call.version + "/" + call.path + "?";
    for (const auto& [name, value] : call.params) {
        if (name == "request_time" || name == "token")
            continue;
        // Lengths first, so no value can pass for a run of others.
        key += std::to_string(name.size()) + ":" + name + std::to_string(value.size()) + ":" + value;
    }
    key += "#" + (call.userId ? std::to_string(*call.userId) : std::string("-"));
    return key;
}

std::optional<Answer> AnswerCache::find(const std::string& key, double now)
{
    std::lock_guard lock(m_cacheMutex);
    auto second = static_cast<std::int64_t>(std::floor(now));
    if (m_cacheGeneration != m_generation || m_cacheSecond != second) {
        m_cache.clear();
        m_cacheGeneration = m_generation;
        m_cacheSecond = second;
        return std::nullopt;
    }
    auto it = m_cache.find(key);
    if (it == m_cache.end())
        return std::nullopt;
    return it->second;
}

Answer AnswerCache::keep(const std::string& key, double now, const Answer& answer, std::uint64_t generation)
{
    if (answer.kind == Answer::Kind::Failure)
        return answer;
    // Kept serialised, so a later call copies a pointer instead of writing the JSON again.
    Answer kept = answer.kind == Answer::Kind::Raw
        ? answer
        : Answer::raw("application/json; charset=utf-8", answer.serialise(), answer.httpStatus);
    if (kept.contentType == "application/json")
        kept.contentType = "application/json; charset=utf-8";
    if (kept.body && kept.body->size() > 1024 && kept.contentType.rfind("application/json", 0) == 0)
        kept.gzipBody = gzipOf(kept.body);
    // Not an answer of an earlier second (it goes out, compressed as the body was before).
    if (answer.ofEarlierSecond)
        return kept;
    std::lock_guard lock(m_cacheMutex);
    // Not an answer of a world that has changed since it was made.
    if (m_cacheGeneration != generation || m_generation != generation || m_cacheSecond != static_cast<std::int64_t>(std::floor(now)))
        return kept;
    // A bound on memory: a burst of distinct calls starts the cache afresh.
    if (m_cache.size() >= 4096)
        m_cache.clear();
    m_cache.emplace(key, kept);
    return kept;
}

std::shared_ptr<const std::string> AnswerCache::gzipOf(const std::shared_ptr<const std::string>& body)
{
    {
        std::lock_guard lock(m_gzipMutex);
        for (const auto& [bytes, compressed] : m_gzipped) {
            if (bytes == body)
                return compressed;
        }
    }
    auto compressed = gzip(*body);
    std::lock_guard lock(m_gzipMutex);
    // The last few kept: the bodies an answer shares for a while (the live feed's, a second long).
    if (m_gzipped.size() >= 8)
        m_gzipped.erase(m_gzipped.begin());
    m_gzipped.emplace_back(body, compressed);
    return compressed;
}

} // namespace standin
