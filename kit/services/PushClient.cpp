/*
 * Keeps in memory what the app tells the push client and hands it back to queries. Calls store
 * into or append to one State under a mutex, and the getters copy out of it under the same mutex,
 * so a caller never holds a reference into shared data. The two registration calls also go on to
 * the application once their fields are stored. No call checks that start came first.
 */
#include "kit/services/PushClient.h"

#include "kit/ui/Application.h"

#include <nlohmann/json.hpp>

namespace kit {

// Defined here so the header needs only the forward declaration; the initializers are also the
// values that reset brings back.
struct PushClient::State {
    bool started = false;
    std::string appKey;
    Json launchOptions;
    std::optional<UserNotificationSettings> settings;
    unsigned types = NotificationTypeNone;
    std::optional<Bytes> deviceToken;
    bool autoAlert = true;
    std::vector<Json> clickReports;
    std::vector<Json> payloads;
};

PushClient::PushClient()
    : m_state(std::make_unique<State>())
{
}

PushClient::~PushClient() = default;

PushClient& PushClient::shared()
{
    // Allocated once and never deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static auto* client = new PushClient;
    return *client;
}

void PushClient::start(std::string appKey, const Json& launchOptions)
{
    std::lock_guard lock(m_mutex);
    m_state->started = true;
    m_state->appKey = std::move(appKey);
    m_state->launchOptions = launchOptions;
}

void PushClient::registerForRemoteNotifications(UserNotificationSettings settings)
{
    {
        std::lock_guard lock(m_mutex);
        // Types must be read before the next line moves the settings away.
        m_state->types = settings.types;
        m_state->settings = std::move(settings);
    }
    // Called after the lock's block ends: the mutex is not recursive, so a call coming back into
    // this client on the same thread would deadlock if it were still held.
    Application::sharedApplication().registerForRemoteNotifications();
}

void PushClient::registerForRemoteNotificationTypes(unsigned types)
{
    {
        std::lock_guard lock(m_mutex);
        m_state->types = types;
        // Drops the settings of an earlier registration, so registeredSettings cannot disagree
        // with the types just stored.
        m_state->settings.reset();
    }
    Application::sharedApplication().registerForRemoteNotifications();
}

void PushClient::registerDeviceToken(const Bytes& token)
{
    std::lock_guard lock(m_mutex);
    m_state->deviceToken = token;
}

void PushClient::setAutoAlert(bool on)
{
    std::lock_guard lock(m_mutex);
    m_state->autoAlert = on;
}

void PushClient::sendClickReport(const Json& payload)
{
    std::lock_guard lock(m_mutex);
    m_state->clickReports.push_back(payload);
}

void PushClient::handleRemoteNotification(const Json& payload)
{
    std::lock_guard lock(m_mutex);
    m_state->payloads.push_back(payload);
}

bool PushClient::isStarted() const
{
    std::lock_guard lock(m_mutex);
    return m_state->started;
}

std::string PushClient::appKey() const
{
    std::lock_guard lock(m_mutex);
    return m_state->appKey;
}

Json PushClient::launchOptions() const
{
    std::lock_guard lock(m_mutex);
    return m_state->launchOptions;
}

std::optional<UserNotificationSettings> PushClient::registeredSettings() const
{
    std::lock_guard lock(m_mutex);
    return m_state->settings;
}

unsigned PushClient::registeredTypes() const
{
    std::lock_guard lock(m_mutex);
    return m_state->types;
}

std::optional<Bytes> PushClient::deviceToken() const
{
    std::lock_guard lock(m_mutex);
    return m_state->deviceToken;
}

bool PushClient::autoAlert() const
{
    std::lock_guard lock(m_mutex);
    return m_state->autoAlert;
}

std::vector<Json> PushClient::clickReports() const
{
    std::lock_guard lock(m_mutex);
    return m_state->clickReports;
}

std::vector<Json> PushClient::handledPayloads() const
{
    std::lock_guard lock(m_mutex);
    return m_state->payloads;
}

void PushClient::reset()
{
    // The mutex lives outside State, so it can stay held while the whole State is replaced.
    std::lock_guard lock(m_mutex);
    *m_state = State {};
}

}
