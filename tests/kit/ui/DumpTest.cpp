/*
 * Checks the helpers with which other tests look at a view tree: the text dump, the queries by
 * text, class and tag, and the simulated tap. All tests share one small tree built in SetUp, a
 * tagged row with a label, a selected image button and a hidden view that has a label inside. The
 * hidden parts are there to show what each helper skips.
 */
#include "kit/ui/Button.h"
#include "kit/ui/ImageCatalog.h"
#include "kit/ui/Label.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "tests/support/ViewTreeDump.h"

#include <gtest/gtest.h>

using kit::Rect;
using kit::View;
using kit::ViewQuery;

namespace {

// Adds nothing to View but its name, which the dump and the class query must report instead of the
// base class's.
class RaceRowView : public View {
public:
    using View::View;
};

class DumpTest : public testsupport::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The image has to be registered before imageNamed asks for it further down.
        kit::ImageCatalog::shared().registerImage("race_star_normal1", { 20, 20 });
        row = std::make_shared<RaceRowView>(Rect { 0, 64, 320, 60 });
        row->setTag(3);
        name = std::make_shared<kit::Label>(Rect { 10, 5, 100, 15 });
        name->setText("龙滨\n岚湾城");
        star = std::make_shared<kit::Button>(Rect { 280, 10, 40, 40 });
        star->setImage(kit::Image::imageNamed("race_star_normal1"), kit::ControlStateNormal);
        star->setSelected(true);
        auto hidden = std::make_shared<View>(Rect { 0, 0, 10, 10 });
        hidden->setHidden(true);
        // A label inside a hidden view: the dump and the default query must not reach it, and the
        // query that includes hidden views must.
        hidden->addSubview(std::make_shared<kit::Label>());
        row->addSubview(name);
        row->addSubview(star);
        row->addSubview(hidden);
        window->addSubview(row);
    }
    std::shared_ptr<RaceRowView> row;
    std::shared_ptr<kit::Label> name;
    std::shared_ptr<kit::Button> star;
};

TEST_F(DumpTest, TheTreeReadsAsIndentedText)
{
    name->setAlpha(0.5);
    auto toggle = std::make_shared<kit::Switch>(Rect { 200, 15, 0, 0 });
    toggle->setEnabled(false);
    row->addSubview(toggle);
    // Children follow in subview order, two spaces deeper per level, and a line break in a text is
    // written as \n so that each view keeps to one line. A hidden view gets its own line but its
    // children do not. The button centres its 20 × 20 image in 40 × 40, hence {10, 10}, and its
    // empty label sits right after it at x = 30. The switch was given no size and takes 51 × 31.
    EXPECT_EQ(kit::ViewTreeDump::dump(*row),
        "RaceRowView {0, 64, 320, 60} tag=3\n"
        "  Label {10, 5, 100, 15} alpha=0.5 \"龙滨\\n岚湾城\"\n"
        "  Button {280, 10, 40, 40} selected image=race_star_normal1\n"
        "    ImageView {10, 10, 20, 20} image=race_star_normal1\n"
        "    Label {30, 20, 0, 0} hidden\n"
        "  View {0, 0, 10, 10} hidden\n"
        "  Switch {200, 15, 51, 31} off disabled\n");
    kit::ViewTreeDump::Options shallow;
    // Depth 0 leaves the root alone, without its children.
    shallow.maxDepth = 0;
    EXPECT_EQ(kit::ViewTreeDump::dump(*window, shallow), "Window {0, 0, 320, 568}\n");
}

TEST_F(DumpTest, QueriesFindVisibleViewsByTextClassAndTag)
{
    EXPECT_EQ(ViewQuery::findViewWithText(*window, "龙滨\n岚湾城"), name.get());
    EXPECT_EQ(ViewQuery::findViewWithTag(*window, 3), row.get());
    EXPECT_EQ(ViewQuery::findViewsWithClassName(*window, "RaceRowView").size(), 1u);
    EXPECT_EQ(ViewQuery::findViewsOfClass<kit::Label>(*window).size(), 1u); // the hidden ones are skipped
    // The three are the row's own label, the button's label, hidden while it has no title, and the
    // one inside the hidden view.
    EXPECT_EQ(ViewQuery::findViewsOfClass<kit::Label>(*window, false).size(), 3u);
    star->setTitle("关注", kit::ControlStateNormal);
    EXPECT_EQ(ViewQuery::findViewsWithText(*window, "关注").size(), 2u); // the button and its label
}

TEST_F(DumpTest, TapsGoThroughTheWindowLikeAFinger)
{
    int stars = 0;
    star->addTarget(nullptr, "addFavClick", kit::ControlEventTouchUpInside, [&](kit::Control&) { ++stars; });
    EXPECT_TRUE(ViewQuery::tap(*star));
    EXPECT_EQ(stars, 1);

    // Something on top takes the tap instead.
    auto cover = std::make_shared<View>(window->bounds());
    int covers = 0;
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addTarget(nullptr, "didGlassTap", [&](kit::GestureRecognizer&) { ++covers; });
    cover->addGestureRecognizer(tap);
    window->addSubview(cover);
    // The result tells whether the tap reached the given view. The touch is still sent, which is
    // why the cover counts it.
    EXPECT_FALSE(ViewQuery::tap(*star));
    EXPECT_EQ(stars, 1);
    EXPECT_EQ(covers, 1);
    // A view in no window cannot be tapped.
    kit::Button loose;
    EXPECT_FALSE(ViewQuery::tap(loose));
}

}
