/*
 * Checks how a match time-line is drawn: a fill up to the current minute, ticks, a half-time mark
 * and event icons. Each test builds a graph, gives it to a view of known size, forces layout and
 * then reads frames, image names and parents. On a bar 180 wide and a match of 90 minutes one
 * minute takes 2 points, which explains most of the expected numbers. The last test feeds several
 * graphs to one view to see which views it keeps, drops and adds.
 */
#include "ui/races/RaceTableCellEventGraphView.h"
#include "kit/ui/Image.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>

namespace {

// The status of the graph is the current minute; the status of an event is the minute at which it
// happened.
std::shared_ptr<ResEventsGraph> graph(long status, long fullTime, std::vector<std::pair<long, std::string>> events = {})
{
    auto g = std::make_shared<ResEventsGraph>();
    g->setStatus(status);
    g->setFullTime(fullTime);
    ModelList<ResEvent> list;
    // The list has to exist before anything is pushed. A graph without events therefore carries an
    // empty list rather than none.
    list.emplace();
    for (auto& [minute, type] : events) {
        auto event = std::make_shared<ResEvent>();
        event->setStatus(minute);
        event->setType(type);
        list->push_back(event);
    }
    g->setEvents(std::move(list));
    return g;
}

class RaceTableCellEventGraphViewTest : public testsupport::UITest {
protected:
    // A bar 180 x 10 showing the time-line, laid out.
    std::shared_ptr<RaceTableCellEventGraphView> show(std::shared_ptr<ResEventsGraph> g, double width = 180)
    {
        auto view = std::make_shared<RaceTableCellEventGraphView>();
        view->setFrame({ 0, 0, width, 10 });
        view->setEventsGraph(std::move(g));
        view->layoutIfNeeded();
        // Forces one more pass, so the expected frames must also hold when layout is repeated.
        view->layoutSubviews();
        return view;
    }
    static std::string imageName(const kit::ImageView& view) { return view.image() ? view.image()->name() : "(none)"; }
};

TEST_F(RaceTableCellEventGraphViewTest, TheFillFollowsTheMinuteAndTheHalfMarkStaysInTheMiddle)
{
    // The fill is width x minute / length: 180 x 30 / 120 = 45. Past the end it is not limited,
    // 180 x 100 / 90 = 200, and the clipping bar cuts it off. A length of 0 or less gives no fill.
    struct Case {
        long status, fullTime;
        double fillWidth;
    } cases[] = { { 45, 90, 90 }, { 0, 90, 0 }, { 90, 90, 180 }, { 100, 90, 200 }, { 30, 120, 45 }, { 10, 0, 0 }, { 10, -5, 0 } };
    for (const auto& c : cases) {
        auto view = show(graph(c.status, c.fullTime));
        ASSERT_TRUE(view->gradientLayer());
        EXPECT_EQ(view->gradientLayer()->frame().width(), c.fillWidth) << c.status << "/" << c.fullTime;
        EXPECT_EQ(view->gradientLayer()->superlayer(), &view->backgroundBarView()->layer());
        // The fill must be the first sublayer, otherwise it would cover the ticks and the half
        // mark.
        EXPECT_EQ(view->backgroundBarView()->layer().sublayers().front().get(), view->gradientLayer().get());
        // The mark is 1 wide and centred: 180 / 2 - 0.5 = 89.5, whatever the match length.
        EXPECT_EQ(view->halfImageView()->frame(), (kit::Rect { 89.5, 0, 1, 10 }));
        EXPECT_TRUE(view->backgroundBarView()->clipsToBounds());
    }
    // A layout replaces the fill: one fill layer at a time.
    auto view = show(graph(45, 90));
    view->layoutSubviews();
    size_t gradients = 0;
    for (const auto& layer : view->backgroundBarView()->layer().sublayers())
        gradients += layer->className() == "GradientLayer";
    EXPECT_EQ(gradients, 1u);
}

TEST_F(RaceTableCellEventGraphViewTest, TicksEveryFiveMinutesAlternateShortAndLong)
{
    // Ticks stand at the multiples of 5 strictly before the end. A match of 90 has 5 to 85, which
    // is 17; one of 10 has only minute 5, and one of 11 has 5 and 10.
    struct Case {
        long fullTime;
        size_t ticks;
    } cases[] = { { 90, 17 }, { 6, 1 }, { 5, 0 }, { 0, 0 }, { -10, 0 }, { 10, 1 }, { 11, 2 } };
    for (const auto& c : cases)
        EXPECT_EQ(show(graph(0, c.fullTime))->lineImageViews().size(), c.ticks) << c.fullTime;

    auto view = show(graph(0, 90));
    const auto& ticks = view->lineImageViews();
    // Index 0 is minute 5, so even indexes are short and odd ones, the tens, are long. Index 16 is
    // minute 85.
    EXPECT_EQ(imageName(*ticks[0]), "tabel_event_graph_line_short");
    EXPECT_EQ(imageName(*ticks[1]), "tabel_event_graph_line_long");
    EXPECT_EQ(imageName(*ticks[16]), "tabel_event_graph_line_short");
    // Minute 5 of 90 on 180 points: x 10, centred, on the bottom edge; inside the bar, under the mark.
    kit::Size shortTick = kit::Image::imageNamed("tabel_event_graph_line_short")->size();
    EXPECT_EQ(ticks[0]->frame(), (kit::Rect { 10 - shortTick.width / 2, 10 - shortTick.height, shortTick.width, shortTick.height }));
    EXPECT_EQ(ticks[0]->superview(), view->backgroundBarView().get());
    EXPECT_EQ(view->backgroundBarView()->subviews().back().get(), view->halfImageView().get());
}

TEST_F(RaceTableCellEventGraphViewTest, IconsSitAtTheirMinuteAndShiftWhenTheyShareIt)
{
    auto view = show(graph(60, 90, { { 0, "goal" }, { 45, "host_goal" }, { 45, "red_card" }, { 45, "guest_goal" }, { 120, "missed_penalty" }, { 50, "yellow_card" } }));
    const auto& icons = view->imageViews();
    // The yellow card has no picture but still takes a view, so an icon's index equals that of its
    // event.
    ASSERT_EQ(icons.size(), 6u);
    EXPECT_EQ(imageName(*icons[0]), "tabel_event_graph_goal");
    EXPECT_EQ(imageName(*icons[1]), "tabel_event_graph_host_goal");
    EXPECT_EQ(imageName(*icons[2]), "tabel_event_graph_red");
    EXPECT_EQ(imageName(*icons[3]), "tabel_event_graph_guest_goal");
    EXPECT_EQ(imageName(*icons[4]), "tabel_event_graph_miss");
    EXPECT_EQ(imageName(*icons[5]), "(none)");

    // Centres are compared because they follow from the minute alone, whatever the width of the
    // picture.
    auto centreX = [&](size_t k) { return icons[k]->frame().midX(); };
    // Minute 0 equals the starting minute: shifted by 2.
    EXPECT_EQ(centreX(0), 2);
    EXPECT_EQ(centreX(1), 90);
    // The second and third at the same minute: each 2 right of the base, not 4.
    EXPECT_EQ(centreX(2), 92);
    EXPECT_EQ(centreX(3), 92);
    // Beyond the match length: at the right end.
    EXPECT_EQ(centreX(4), 180);
    // Side goals sit 1 point lower than the bottom edge; other icons on it.
    EXPECT_EQ(icons[0]->frame().maxY(), 10);
    EXPECT_EQ(icons[1]->frame().maxY(), 11);
    EXPECT_EQ(icons[2]->frame().maxY(), 10);
    EXPECT_EQ(icons[3]->frame().maxY(), 11);
    // The icons belong to the view and not to the clipping bar, so one centred on the right end is
    // not cut by the bar.
    EXPECT_EQ(icons[0]->superview(), view.get());
}

TEST_F(RaceTableCellEventGraphViewTest, AMatchLengthBelowOnePutsTheIconsAtTheStartWithoutDividingByZero)
{
    for (long fullTime : { 0L, -1L }) {
        // All minutes map to 0 here. The first icon is at minute 10, which differs from the
        // starting minute, so it has no shift; the third shares minute 20 with the second and
        // moves by 2.
        auto view = show(graph(30, fullTime, { { 10, "goal" }, { 20, "red_card" }, { 20, "goal" } }));
        const auto& icons = view->imageViews();
        ASSERT_EQ(icons.size(), 3u);
        EXPECT_EQ(icons[0]->frame().midX(), 0) << fullTime;
        EXPECT_EQ(icons[1]->frame().midX(), 0);
        EXPECT_EQ(icons[2]->frame().midX(), 2);
        EXPECT_TRUE(view->lineImageViews().empty());
        EXPECT_EQ(view->gradientLayer()->frame().width(), 0);
    }
}

TEST_F(RaceTableCellEventGraphViewTest, ANewTimeLineShowsItsOwnIconsAndTicksAndKeepsTheViewsItCan)
{
    auto view = show(graph(10, 90, { { 5, "goal" }, { 8, "red_card" } }));
    // Holding these pointers keeps dropped views alive, so their missing parent can be checked
    // after the update.
    auto firstIcon = view->imageViews()[0];
    auto secondIcon = view->imageViews()[1];
    auto firstTick = view->lineImageViews()[0];
    auto lastTick = view->lineImageViews().back();
    // An update of a live row: one event now, a shorter match.
    view->setEventsGraph(graph(10, 12, { { 3, "red_card" } }));
    view->layoutIfNeeded();
    ASSERT_EQ(view->imageViews().size(), 1u);
    EXPECT_EQ(view->imageViews()[0], firstIcon) << "the icon view is kept";
    EXPECT_EQ(imageName(*firstIcon), "tabel_event_graph_red");
    EXPECT_EQ(firstIcon->frame().midX(), 45) << "laid out at its new minute";
    EXPECT_EQ(secondIcon->superview(), nullptr);
    ASSERT_EQ(view->lineImageViews().size(), 2u);
    EXPECT_EQ(view->lineImageViews()[0], firstTick);
    EXPECT_EQ(lastTick->superview(), nullptr);
    EXPECT_EQ(imageName(*view->lineImageViews()[1]), "tabel_event_graph_line_long");
    EXPECT_EQ(view->backgroundBarView()->subviews().back().get(), view->halfImageView().get());
    // More events and a longer match again: new views join in their places.
    view->setEventsGraph(graph(10, 90, { { 3, "goal" }, { 60, "host_goal" } }));
    view->layoutIfNeeded();
    ASSERT_EQ(view->imageViews().size(), 2u);
    EXPECT_EQ(imageName(*view->imageViews()[0]), "tabel_event_graph_goal");
    EXPECT_EQ(imageName(*view->imageViews()[1]), "tabel_event_graph_host_goal");
    EXPECT_EQ(view->imageViews()[1]->superview(), view.get());
    EXPECT_EQ(view->imageViews()[1]->frame().midX(), 120);
    // Fifteen ticks are added to the two that were kept. Their pictures must carry on the
    // alternation, and the half mark must still end up on top of them.
    EXPECT_EQ(view->lineImageViews().size(), 17u);
    EXPECT_EQ(imageName(*view->lineImageViews()[16]), "tabel_event_graph_line_short");
    EXPECT_EQ(view->backgroundBarView()->subviews().back().get(), view->halfImageView().get());
    // Clearing the time-line takes the icons and ticks away at once, without waiting for a layout.
    view->setEventsGraph(nullptr);
    EXPECT_TRUE(view->imageViews().empty());
    EXPECT_TRUE(view->lineImageViews().empty());
    EXPECT_EQ(view->subviews().size(), 1u);
    // A layout without a time-line must still work and gives an empty fill.
    view->layoutSubviews();
    EXPECT_EQ(view->gradientLayer()->frame().width(), 0);
}

}
