// How a container screen swaps its one shown child: the old child's view leaves the area and the
// child leaves the parent, the new one comes in, and the container hears of each change once.
#include "ui/ChildScreenSwitcher.h"

#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A child that notes each move in or out of a parent, with where its view is at that moment.
class RecordingChild : public kit::ViewController {
public:
    explicit RecordingChild(const kit::View& area)
        : m_area(area)
    {
    }
    // Both overrides only take notes, so the order of the entries is the order in which the parent
    // change and the view change were made.
    void willMoveToParentViewController(kit::ViewController* parent) override { moves.push_back(note("will", parent)); }
    void didMoveToParentViewController(kit::ViewController* parent) override { moves.push_back(note("did", parent)); }

    std::vector<std::string> moves;

private:
    std::string note(const char* when, kit::ViewController* parent) const
    {
        // Asks only for a view that already exists: `view()` would load it, and taking the note
        // would change what is being noted.
        const auto* view = viewIfLoaded();
        const bool inArea = view && view->superview() == &m_area;
        return std::string(when) + (parent ? " in" : " out") + (inArea ? ", view shown" : ", view away");
    }
    // Held by reference, so the area has to outlive the child's moves.
    const kit::View& m_area;
};

class ChildScreenSwitcherTest : public testsupport::UITest { };

TEST_F(ChildScreenSwitcherTest, ShowsOneChildAtATimeAndTellsEachChange)
{
    // The values double as indexes into `children` below, where None is the null entry, so the
    // order here and there must agree.
    enum Child { None,
        A,
        B };
    struct Case {
        const char* name;
        std::vector<Child> shows;
        // What each `show` returns, one entry per entry of `shows`.
        std::vector<bool> changed;
        // Never None in the cases, since the checks after the loop use this child's view.
        Child current;
        // The children the on-change heard of, in order.
        std::vector<Child> heard;
        std::vector<std::string> movesOfA;
        std::vector<std::string> movesOfB;
    };
    const std::vector<std::string> cameIn = { "will in, view away", "did in, view shown" };
    // A change wraps the view's move: "will in" comes before the view goes in and "did in" after
    // it, "will out" while it is still there and "did out" once it is away.
    const std::vector<std::string> cameAndWent = { "will in, view away", "did in, view shown", "will out, view shown", "did out, view away" };
    const std::vector<std::string> cameWentCame = { "will in, view away", "did in, view shown", "will out, view shown", "did out, view away", "will in, view away", "did in, view shown" };
    // Two cases call `show` without effect: for the child that is already shown, and for None,
    // which does not clear the current child either before or after A is shown.
    const Case cases[] = {
        { "the first child shows", { A }, { true }, A, { A }, cameIn, {} },
        { "another takes its place", { A, B }, { true, true }, B, { A, B }, cameAndWent, cameIn },
        { "the shown one again changes nothing", { A, A }, { true, false }, A, { A }, cameIn, {} },
        { "back to the first", { A, B, A }, { true, true, true }, A, { A, B, A }, cameWentCame, cameAndWent },
        { "none changes nothing", { None, A, None }, { false, true, false }, A, { A }, cameIn, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = std::make_shared<kit::ViewController>();
        auto area = std::make_shared<kit::View>(kit::Rect { 0, 34, 320, 400 });
        // Something the area already holds, to check that the switcher removes only the views of
        // its own children.
        auto sibling = std::make_shared<kit::View>();
        area->addSubview(sibling);
        parent->view()->addSubview(area);
        const std::shared_ptr<RecordingChild> children[] = { nullptr, std::make_shared<RecordingChild>(*area), std::make_shared<RecordingChild>(*area) };
        std::vector<Child> heard;
        // The callback needs the switcher while that is still being constructed, so it goes
        // through this pointer, which is set before the first `show`.
        const ChildScreenSwitcher* told = nullptr;
        ChildScreenSwitcher switcher(*parent, [&](kit::ViewController& shown) {
            // Finds the child by its address; one that is neither A nor B would be noted as None
            // and fail the comparison with `heard`.
            heard.push_back(&shown == children[A].get() ? A : &shown == children[B].get() ? B
                                                                                          : None);
            EXPECT_EQ(told->currentViewController().get(), &shown) << "the change is made before it is told";
            EXPECT_EQ(shown.parentViewController(), parent.get());
            // Asks `isViewLoaded` first, so that the check does not load the view itself.
            EXPECT_FALSE(shown.isViewLoaded() && shown.view()->superview()) << "told before its view goes in, to size it";
        });
        told = &switcher;
        EXPECT_FALSE(switcher.currentViewController());

        for (size_t i = 0; i < c.shows.size(); ++i)
            EXPECT_EQ(switcher.show(children[c.shows[i]], *area), c.changed[i]) << "show " << i;

        EXPECT_EQ(heard, c.heard);
        const auto& current = children[c.current];
        EXPECT_EQ(switcher.currentViewController(), current);
        // Exactly one child is left in the parent, however many were shown.
        EXPECT_EQ(parent->childViewControllers(), std::vector<std::shared_ptr<kit::ViewController>> { current });
        EXPECT_EQ(area->subviews(), (std::vector<std::shared_ptr<kit::View>> { sibling, current->view() })) << "on top of what the area holds";
        for (Child other : { A, B }) {
            if (other == c.current)
                continue;
            EXPECT_EQ(children[other]->parentViewController(), nullptr);
            // A replaced child may keep its loaded view, but not in any superview.
            EXPECT_FALSE(children[other]->isViewLoaded() && children[other]->view()->superview());
        }
        EXPECT_EQ(children[A]->moves, c.movesOfA);
        EXPECT_EQ(children[B]->moves, c.movesOfB);
    }
}

}
