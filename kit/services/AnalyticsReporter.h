#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class TestHooks;

// The usage-analytics reporter: the app tells it which pages are viewed (a begin and an end per
// visit) and which named events happen. This stand-in sends nothing anywhere and never calls back:
// it records, in order, what it is asked, so tests (and the headless app) can tell what would have
// been reported. Thread-safe.
class AnalyticsReporter {
public:
    using Attributes = std::map<std::string, std::string>;

    static AnalyticsReporter& shared();

    void setAppVersion(std::string);
    // The outside service's key, its report policy code and an optional channel.
    void start(std::string appKey, int reportPolicy, std::optional<std::string> channelId);
    void beginPage(const std::string& name);
    void endPage(const std::string& name);
    void event(const std::string& eventId, const Attributes& attributes = {});

    bool isStarted() const;
    std::string appKey() const;
    std::string appVersion() const;
    int reportPolicy() const;
    // What was reported, oldest first: "begin login", "end login", "event race_fav_click",
    // "event share {target=qq}".
    std::vector<std::string> log() const;
    // Pages begun and not ended yet, in the order they began.
    std::vector<std::string> openPages() const;

private:
    friend class TestHooks;
    // Forgets everything.
    void reset();

    AnalyticsReporter() = default;
    void record(std::string line);

    mutable std::mutex m_mutex;
    bool m_started = false;
    std::string m_appKey;
    std::string m_appVersion;
    int m_reportPolicy = 0;
    std::optional<std::string> m_channelId;
    std::vector<std::string> m_log;
    std::vector<std::string> m_openPages;
};

}
