/*
 * Passes each call on to the shared libcurl transport and keeps two lists under one mutex:
 * addresses asked, added before the call starts, and addresses answered, added after the caller's
 * completion has returned. The queries search these lists by substring, and the difference of
 * their sizes is the number of calls under way.
 */
#include "tests/standin/RecordingCurlTransport.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"

#include <algorithm>

namespace standintest {

namespace {

size_t countHolding(const std::vector<std::string>& urls, const std::string& part)
{
    return static_cast<size_t>(std::count_if(urls.begin(), urls.end(), [&](const std::string& url) { return url.find(part) != std::string::npos; }));
}

} // namespace

std::shared_ptr<kit::TransportTask> RecordingCurlTransport::start(kit::HttpRequest request, Callbacks callbacks)
{
    {
        std::lock_guard lock(m_mutex);
        m_urls.push_back(request.url);
    }
    // The completion runs outside the lock, so a handler that starts another call here does not
    // deadlock on the non-recursive mutex. That call is then in m_urls before this one reaches
    // m_answered, so underWay() does not touch 0 between them. The raw `this` means the transport
    // must outlive its calls.
    callbacks.completion = [this, url = request.url, completion = std::move(callbacks.completion)](kit::Result<kit::HttpAnswer> answer) {
        completion(std::move(answer));
        std::lock_guard lock(m_mutex);
        m_answered.push_back(url);
    };
    return kit::CurlTransport::shared()->start(std::move(request), std::move(callbacks));
}

size_t RecordingCurlTransport::count(const std::string& part) const
{
    std::lock_guard lock(m_mutex);
    return countHolding(m_urls, part);
}

size_t RecordingCurlTransport::answered(const std::string& part) const
{
    std::lock_guard lock(m_mutex);
    return countHolding(m_answered, part);
}

size_t RecordingCurlTransport::underWay() const
{
    std::lock_guard lock(m_mutex);
    return m_urls.size() - m_answered.size();
}

bool RecordingCurlTransport::callsEnded() const
{
    auto settle = [] {
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
    };
    settle();
    if (underWay() != 0)
        return false;
    // The last answers' handlers may have started more calls.
    settle();
    // If the second settle ran a handler that asked one more address, this is 1 == 0, and the
    // caller has to try again.
    return underWay() == 0;
}

std::vector<std::string> RecordingCurlTransport::asked(const std::string& part) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    std::copy_if(m_urls.begin(), m_urls.end(), std::back_inserter(out), [&](const std::string& url) { return url.find(part) != std::string::npos; });
    return out;
}

std::string RecordingCurlTransport::urls() const
{
    std::string out;
    for (const auto& url : asked())
        out += "\n" + url;
    return out;
}

} // namespace standintest
