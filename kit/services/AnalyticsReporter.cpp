/*
 * Keeps an in-memory record of page views and events, plus the settings given to start() and
 * setAppVersion(). Public methods that touch this state hold m_mutex, and the getters return
 * copies, so a caller's result does not change afterwards. Logging does not depend on start():
 * pages and events are recorded before it too.
 */
#include "kit/services/AnalyticsReporter.h"

#include <algorithm>

namespace kit {

AnalyticsReporter& AnalyticsReporter::shared()
{
    // Never deleted, so it can still be used while static objects are destroyed at exit.
    static auto* reporter = new AnalyticsReporter;
    return *reporter;
}

void AnalyticsReporter::record(std::string line)
{
    // Takes no lock: the callers already hold m_mutex, and a std::mutex must not be locked twice
    // by one thread.
    m_log.push_back(std::move(line));
}

void AnalyticsReporter::setAppVersion(std::string version)
{
    std::lock_guard lock(m_mutex);
    m_appVersion = std::move(version);
}

void AnalyticsReporter::start(std::string appKey, int reportPolicy, std::optional<std::string> channelId)
{
    std::lock_guard lock(m_mutex);
    m_started = true;
    m_appKey = std::move(appKey);
    m_reportPolicy = reportPolicy;
    m_channelId = std::move(channelId);
}

void AnalyticsReporter::beginPage(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    m_openPages.push_back(name);
    record("begin " + name);
}

void AnalyticsReporter::endPage(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    // Closes just the earliest open visit of that name, so a page begun twice stays open once; an
    // end without a begin changes no open page but is still logged.
    if (auto it = std::find(m_openPages.begin(), m_openPages.end(), name); it != m_openPages.end())
        m_openPages.erase(it);
    record("end " + name);
}

void AnalyticsReporter::event(const std::string& eventId, const Attributes& attributes)
{
    std::string line = "event " + eventId;
    if (!attributes.empty()) {
        line += " {";
        bool first = true;
        // The map gives its keys in sorted order, so attributes b=2 and a=1 are written as "{a=1,
        // b=2}" however they were added.
        for (const auto& [key, value] : attributes) {
            line += (first ? "" : ", ") + key + "=" + value;
            first = false;
        }
        line += "}";
    }
    std::lock_guard lock(m_mutex);
    record(std::move(line));
}

bool AnalyticsReporter::isStarted() const
{
    std::lock_guard lock(m_mutex);
    return m_started;
}

std::string AnalyticsReporter::appKey() const
{
    std::lock_guard lock(m_mutex);
    return m_appKey;
}

std::string AnalyticsReporter::appVersion() const
{
    std::lock_guard lock(m_mutex);
    return m_appVersion;
}

int AnalyticsReporter::reportPolicy() const
{
    std::lock_guard lock(m_mutex);
    return m_reportPolicy;
}

std::vector<std::string> AnalyticsReporter::log() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::vector<std::string> AnalyticsReporter::openPages() const
{
    std::lock_guard lock(m_mutex);
    return m_openPages;
}

void AnalyticsReporter::reset()
{
    std::lock_guard lock(m_mutex);
    m_started = false;
    m_appKey.clear();
    m_appVersion.clear();
    m_reportPolicy = 0;
    m_channelId.reset();
    m_log.clear();
    m_openPages.clear();
}

}
