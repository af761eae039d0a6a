/*
 * Reads push payloads tolerantly, turns them into goal records and notices, and runs the
 * turn-by-turn notice queue. A new goal passes the duplicate check, then joins both the pending
 * list and the waiting queue; startNextNotice takes it from there when the phase is Idle. Each
 * turn goes through showNoticeView or showDelay and ends in finishNotice, which starts the next.
 * Callbacks carry the generation of their turn, so a late one cannot end a later notice.
 */
#include "ui/alerts/PushNotificationManager.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/services/PushClient.h"
#include "kit/ui/Application.h"
#include "service/KXConfigManager.h"
#include "ui/alerts/TopNoticeView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* PushTypeGoal = "goal";
constexpr const char* PushTypeRaceBegin = "race_begin";
constexpr const char* PushTypeRaceEnd = "race_end";

std::shared_ptr<PushNotificationManager>& sharedSlot()
{
    // Never destroyed: the manager lives as long as the app, and no static destructor runs it.
    static auto* manager = new std::shared_ptr<PushNotificationManager>();
    return *manager;
}

// Gives empty text for a payload that is not an object, a missing key or a value of another type,
// so callers need no checks of their own and malformed input does not throw.
std::string textValue(const kit::Json& payload, const char* key)
{
    if (!payload.is_object())
        return {};
    auto it = payload.find(key);
    if (it == payload.end() || !it->is_string())
        return {};
    return it->get<std::string>();
}

// An id as the payload gives it: a text, or an integer taken as its decimal text (the match
// records hold ids as texts).
std::string idValue(const kit::Json& payload, const char* key)
{
    if (payload.is_object()) {
        auto it = payload.find(key);
        // dump() on an integer gives bare digits, so 42 and "42" both become the text 42 and
        // compare equal in isSameGoal. A fractional number falls through to textValue and gives
        // empty text.
        if (it != payload.end() && it->is_number_integer())
            return it->dump();
    }
    return textValue(payload, key);
}

std::string alertText(const kit::Json& payload)
{
    if (!payload.is_object())
        return {};
    auto aps = payload.find("aps");
    if (aps == payload.end())
        return {};
    // Only a plain text alert is taken; an "alert" that is an object gives empty text, as does an
    // "aps" that is not an object.
    return textValue(*aps, "alert");
}

// "n" as a number or as a text holding one; anything else counts as 0.
uint64_t goalCount(const kit::Json& payload)
{
    if (!payload.is_object())
        return 0;
    auto it = payload.find("n");
    if (it == payload.end())
        return 0;
    // Tested before is_number_integer, which is also true for unsigned values; read as int64_t, a
    // count above that type's range would turn negative and be clamped to 0.
    if (it->is_number_unsigned())
        return it->get<uint64_t>();
    if (it->is_number_integer())
        return static_cast<uint64_t>(std::max<int64_t>(0, it->get<int64_t>()));
    // The fraction is cut off: 2.9 counts as 2, and -1.5 as 0.
    if (it->is_number_float())
        return static_cast<uint64_t>(std::max(0.0, it->get<double>()));
    if (it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        // Reads leading digits only: "3" gives 3, "2 goals" gives 2, while "abc" and "-1" end up
        // as 0.
        long long value = std::strtoll(text.c_str(), nullptr, 10);
        return value > 0 ? static_cast<uint64_t>(value) : 0;
    }
    return 0;
}

}

PushNotificationManager& PushNotificationManager::sharedInstance()
{
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_shared<PushNotificationManager>();
    return *slot;
}

void PushNotificationManager::setSharedInstance(std::shared_ptr<PushNotificationManager> manager)
{
    sharedSlot() = std::move(manager);
}

PushNotificationManager::PushNotificationManager()
    : m_topNoticeView(std::make_shared<TopNoticeView>())
    , m_soundQueue(kit::DispatchQueue::create("kaxolin.notice-sound", kit::DispatchQueue::Kind::Serial))
{
}

PushNotificationManager::~PushNotificationManager()
{
    if (m_stepTimer)
        m_stepTimer->invalidate();
    if (m_safetyTimer)
        m_safetyTimer->invalidate();
}

void PushNotificationManager::setTopNoticeView(std::shared_ptr<TopNoticeView> view)
{
    // Null is ignored, which keeps m_topNoticeView set at all times; showNoticeView and
    // topNoticeView() dereference it unchecked.
    if (view)
        m_topNoticeView = std::move(view);
}

void PushNotificationManager::waitUntilSoundsPlayed()
{
    m_soundQueue->waitUntilIdle();
}

void PushNotificationManager::handlePushNotification(const kit::Json& payload)
{
    auto& pushClient = kit::PushClient::shared();
    if (kit::Application::sharedApplication().applicationState() != kit::ApplicationState::Active) {
        pushClient.handleRemoteNotification(payload);
        return;
    }
    // Set before the payload is handed over below, so the client already has the setting when it
    // handles this push.
    pushClient.setAutoAlert(false);
    pushClient.sendClickReport(payload);
    pushClient.handleRemoteNotification(payload);

    std::string alert = alertText(payload);
    std::string pushType = textValue(payload, "push_type");
    if (pushType == PushTypeGoal) {
        auto goal = std::make_shared<LiveRaceGoalFlash>();
        goal->setTeamId(idValue(payload, "team_id"));
        goal->setRaceId(idValue(payload, "race_id"));
        goal->setGoal(goalCount(payload));
        goal->setInfoString(alert);
        goal->setIsFaved(true);
        goal->setIsPushGoal(true);
        addGoalData(goal);
    } else if (pushType == PushTypeRaceBegin) {
        addNotificationToArray(std::make_shared<TopNotification>(TopNotification::RaceBegin, alert, true));
    } else if (pushType == PushTypeRaceEnd) {
        addNotificationToArray(std::make_shared<TopNotification>(TopNotification::RaceEnd, alert, true));
    }
}

bool PushNotificationManager::isGoalExist(const LiveRaceGoalFlash& goal) const
{
    return std::ranges::any_of(m_goalFlashArray, [&](const auto& held) { return held->isSameGoal(goal); });
}

void PushNotificationManager::addGoalData(const std::shared_ptr<LiveRaceGoalFlash>& goal)
{
    if (!goal)
        return;
    // Expired records go first, because isGoalExist does not look at age and an old record would
    // still block the goal.
    removeOldGoalData();
    // Also true when the goal was recorded through addGoalDataWithoutNotification, so a silent
    // record suppresses the notice of a later push for the same goal.
    if (isGoalExist(*goal))
        return;
    m_goalFlashArray.push_back(goal);
    addNotificationToArray(std::make_shared<TopNotification>(TopNotification::Goal, goal->infoString(), goal->isFaved()));
}

void PushNotificationManager::addGoalDataWithoutNotification(const std::shared_ptr<LiveRaceGoalFlash>& goal)
{
    if (!goal)
        return;
    removeOldGoalData();
    if (!isGoalExist(*goal))
        m_goalFlashArray.push_back(goal);
}

void PushNotificationManager::removeOldGoalData()
{
    kit::Date now = kit::Date::now();
    // A record made at second 0 has its endTime at 60 and goes once now is past 43260; at exactly
    // 43260 it is still kept.
    std::erase_if(m_goalFlashArray, [&](const auto& goal) { return goal->endTime().addingSeconds(GoalKeepSeconds) < now; });
}

void PushNotificationManager::addNotificationToArray(const std::shared_ptr<TopNotification>& notification)
{
    if (!notification)
        return;
    // The lists and the phase have no lock, so the whole method runs again on the main thread. The
    // weak pointer lets the manager go away meanwhile; the notice is then dropped.
    if (!kit::RunLoop::isMainThread()) {
        std::weak_ptr<PushNotificationManager> weakSelf = weak_from_this();
        kit::DispatchQueue::asyncMain([weakSelf, notification] {
            if (auto self = weakSelf.lock())
                self->addNotificationToArray(notification);
        });
        return;
    }
    // Compares pointers, not contents: two separate notices with the same text are both played.
    if (std::find(m_notificationsArray.begin(), m_notificationsArray.end(), notification) != m_notificationsArray.end())
        return;
    m_notificationsArray.push_back(notification);
    m_queue.push_back(notification);
    // When idle, the notice starts within this call. Otherwise it waits until finishNotice reaches
    // it.
    if (m_phase == Phase::Idle)
        startNextNotice();
}

void PushNotificationManager::startNextNotice()
{
    if (m_phase != Phase::Idle || m_queue.empty())
        return;
    auto notification = m_queue.front();
    m_queue.pop_front();
    m_current = notification;
    // Must change before processShowing, since showNoticeView and showDelay copy it into their
    // callbacks.
    ++m_generation;
    processShowing(notification);
}

// Every branch must end in showNoticeView or showDelay: they set the phase and start the timer
// that leads to finishNotice. A branch without either would leave the waiting notices stuck until
// another one is added.
void PushNotificationManager::processShowing(const std::shared_ptr<TopNotification>& notification)
{
    auto& config = KXConfigManager::sharedInstance();
    switch (notification->type()) {
    case TopNotification::Goal:
        // Checked before the sound, so a skipped goal is silent as well as without a banner.
        if (config.playOnlyForFaved() && !notification->isFaved()) {
            showDelay(notification);
            return;
        }
        playSoundAndVibrateForGoal();
        if (config.playNoticeViewForGoal())
            showNoticeView(notification);
        else
            showDelay(notification);
        return;
    case TopNotification::RaceBegin:
    case TopNotification::RaceEnd:
        playVibrateForNotification();
        showNoticeView(notification);
        return;
    default:
        showDelay(notification);
        return;
    }
}

void PushNotificationManager::playSoundAndVibrateForGoal()
{
    // Runs off the main thread so that playing does not hold up the run loop. The block captures
    // nothing, so it does not depend on the manager's lifetime.
    m_soundQueue->async([] { KXConfigManager::sharedInstance().playSoundAndVibrateForGoal(); });
}

void PushNotificationManager::playVibrateForNotification()
{
    m_soundQueue->async([] { KXConfigManager::sharedInstance().playVibrateForNotification(); });
}

void PushNotificationManager::showNoticeView(const std::shared_ptr<TopNotification>& notification)
{
    m_phase = Phase::Showing;
    uint64_t generation = m_generation;
    std::weak_ptr<PushNotificationManager> weakSelf = weak_from_this();
    auto banner = m_topNoticeView;

    // Started before the banner is presented, so it covers all of its steps: 1 + 5 + 1 + 3 = 10
    // seconds, against 7 for a normal run.
    m_safetyTimer = kit::RunLoop::main().afterDelay(BannerSafetySeconds, [weakSelf, generation, notification] {
        if (auto self = weakSelf.lock()) {
            self->removePending(notification);
            self->finishNotice(generation);
        }
    });

    banner->setInfoString(notification->infoString());
    banner->presentAnimated(true, [weakSelf, generation, banner, notification] {
        auto shown = weakSelf.lock();
        // Checked before m_stepTimer is assigned, or a late completion would overwrite the timer
        // of the turn now playing.
        if (!shown || shown->m_generation != generation)
            return;
        shown->m_stepTimer = kit::RunLoop::main().afterDelay(BannerHoldSeconds, [weakSelf, generation, banner, notification] {
            auto held = weakSelf.lock();
            if (!held || held->m_generation != generation)
                return;
            banner->dismissAnimated(true, [weakSelf, generation, notification] {
                // Needs no generation check here: this notice is done in either case, and
                // finishNotice checks for itself.
                if (auto dismissed = weakSelf.lock()) {
                    dismissed->removePending(notification);
                    dismissed->finishNotice(generation);
                }
            });
        });
    });
}

void PushNotificationManager::showDelay(const std::shared_ptr<TopNotification>& notification)
{
    m_phase = Phase::Skipping;
    // Leaves the pending list at once, so the same notice object may be queued again while its
    // skip still runs.
    removePending(notification);
    uint64_t generation = m_generation;
    std::weak_ptr<PushNotificationManager> weakSelf = weak_from_this();
    m_stepTimer = kit::RunLoop::main().afterDelay(SkipSeconds, [weakSelf, generation] {
        if (auto self = weakSelf.lock())
            self->finishNotice(generation);
    });
}

void PushNotificationManager::removePending(const std::shared_ptr<TopNotification>& notification)
{
    std::erase(m_notificationsArray, notification);
}

void PushNotificationManager::finishNotice(uint64_t generation)
{
    // Both the safety timer and the banner's completion can arrive here for one turn. If the queue
    // was empty after the first, the generation is unchanged, and only the Idle test stops the
    // second.
    if (generation != m_generation || m_phase == Phase::Idle)
        return;
    if (m_safetyTimer) {
        // Left running, its callback would call removePending without a generation check and could
        // take out the same notice queued anew.
        m_safetyTimer->invalidate();
        m_safetyTimer = nullptr;
    }
    m_stepTimer = nullptr;
    m_current = nullptr;
    // Must be Idle before startNextNotice, which otherwise returns without playing anything.
    m_phase = Phase::Idle;
    startNextNotice();
}
