/*
 * Checks which handlers a posted notification reaches, and when an observation ends: with its
 * token, by its owner's removal, or with the bag that holds it. Handlers append to a local list or
 * count their calls, and the tests compare that with the posts made. The handlers capture locals
 * by reference, so a test's observations have to end before those locals go.
 */
#include "kit/base/NotificationCenter.h"
#include "kit/base/Observations.h"
#include "tests/support/PlatformTest.h"

#include <vector>

using kit::NotificationCenter;

namespace {

class NotificationCenterTest : public testsupport::PlatformTest {
protected:
    NotificationCenter& center = NotificationCenter::defaultCenter();
};

TEST_F(NotificationCenterTest, DeliversByNameAndSenderUntilTheTokenGoes)
{
    int sender = 0, other = 0;
    std::vector<std::string> got;
    {
        // The tokens need names: a discarded one would end its observation at once. The post from
        // the other sender reaches just this handler, which gives any, sender, any.
        auto any = center.addObserver(nullptr, "Changed", nullptr, [&](auto& n) { got.push_back("any:" + n.name); });
        auto fromSender = center.addObserver(nullptr, "Changed", &sender, [&](auto&) { got.push_back("sender"); });
        center.post("Changed", &sender);
        center.post("Changed", &other);
        center.post("Unrelated");
    }
    center.post("Changed", &sender);
    EXPECT_EQ(got, std::vector<std::string>({ "any:Changed", "sender", "any:Changed" }));
    // The observers are really taken out, not merely silent.
    EXPECT_EQ(center.observerCount("Changed"), 0u);
}

TEST_F(NotificationCenterTest, RemoveObserverEndsAllOfAnOwnersObservationsEvenDuringDelivery)
{
    int owner = 0;
    int calls = 0;
    // Runs first and removes its owner in the middle of the delivery. The second "A" handler must
    // then be skipped and "B" find nobody, so one call is counted out of three possible.
    center.addObserverForOwner(&owner, "A", nullptr, [&](auto&) {
        ++calls;
        center.removeObserver(&owner);
    });
    center.addObserverForOwner(&owner, "A", nullptr, [&](auto&) { ++calls; });
    center.addObserverForOwner(&owner, "B", nullptr, [&](auto&) { ++calls; });
    center.post("A");
    center.post("B");
    EXPECT_EQ(calls, 1);
}

TEST_F(NotificationCenterTest, ABagsObservationsEndTogetherWhenEmptiedOrGoneAlsoDuringDelivery)
{
    int sender = 0;
    std::vector<std::string> got;
    {
        kit::Observations bag;
        bag.observe("A", [&](auto&) { got.push_back("A"); });
        bag.observe(
            "A", [&](auto&) { got.push_back("A from sender"); }, &sender);
        bag.observe("B", [&](auto&) { got.push_back("B"); });
        EXPECT_EQ(bag.count(), 3u);
        center.post("A");
        center.post("A", &sender);
        bag.removeAll();
        EXPECT_TRUE(bag.empty());
        center.post("B");
        // An emptied bag can be filled again; the new observation ends when the bag leaves the
        // scope.
        bag.observe("B", [&](auto&) { got.push_back("B again"); });
        center.post("B");
    }
    center.post("B");
    EXPECT_EQ(got, std::vector<std::string>({ "A", "A", "A from sender", "B again" }));
    EXPECT_EQ(center.observerCount("A"), 0u);
    EXPECT_EQ(center.observerCount("B"), 0u);

    // A handler that ends its own bag: the later observations of the same post are not called.
    int calls = 0;
    kit::Observations bag;
    bag.observe("C", [&](auto&) {
        ++calls;
        bag.removeAll();
    });
    bag.observe("C", [&](auto&) { ++calls; });
    center.post("C");
    center.post("C");
    EXPECT_EQ(calls, 1);
}

TEST_F(NotificationCenterTest, UserInfoTravelsWithTheNotification)
{
    double seen = 0;
    auto token = center.addObserver(nullptr, "Keyboard", nullptr, [&](const kit::Notification& n) {
        // any_cast throws unless the stored type is exactly double, so the poster and the handler
        // must agree on it.
        seen = std::any_cast<double>(n.userInfo);
    });
    center.post("Keyboard", nullptr, 0.25);
    EXPECT_DOUBLE_EQ(seen, 0.25);
}

}
