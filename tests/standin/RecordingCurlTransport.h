#pragma once

#include "kit/net/HttpTransport.h"

#include <mutex>
#include <string>
#include <vector>

namespace standintest {

// The real libcurl transport, with a record of the addresses asked and of the calls answered (an
// answer counts once its completion has run). Any thread.
class RecordingCurlTransport : public kit::HttpTransport {
public:
    std::shared_ptr<kit::TransportTask> start(kit::HttpRequest request, Callbacks callbacks) override;

    // How many calls whose address holds `part` were asked.
    size_t count(const std::string& part) const;
    // How many calls whose address holds `part` were answered.
    size_t answered(const std::string& part) const;
    // How many calls were asked and not answered yet.
    size_t underWay() const;
    // One step of a wait on the main run loop (main thread): lets the answers' decoding and their
    // handlers run; true when no call is under way then, the calls those handlers started (a
    // renewal and the repeat after it) included.
    bool callsEnded() const;
    // Every address asked whose address holds `part`, in order.
    std::vector<std::string> asked(const std::string& part = {}) const;
    // Every address asked, one a line.
    std::string urls() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_urls;
    std::vector<std::string> m_answered;
};

} // namespace standintest
