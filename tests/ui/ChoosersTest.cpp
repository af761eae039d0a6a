/*
 * Checks the choosers that come up over a screen: the bottom sheet with its two buttons, the list
 * of rows built on it and the action sheet. The tests read frames straight after presenting, when
 * the final values are already set, and let 0.25 s pass where a closing has to end. A delegate
 * that records events shows when the chooser tells of a choice, before closing, or of a cancel,
 * after it. The rest follows from heights, with 44 points for the head and for each row.
 */
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/IndexPath.h"
#include "kit/ui/Label.h"
#include "kit/ui/Layer.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/Window.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "ui/CustomActionSheet.h"
#include "ui/PresentChooseView.h"
#include "ui/SingleChooseView.h"

#include <vector>

namespace uitest {
namespace {

// Notes the state of the chooser at the moment of each call, since the order of telling and
// closing cannot be seen afterwards.
class ChoiceRecorder : public PresentChooseViewDelegate {
public:
    void presentChooseViewDidChose(PresentChooseView& chooser) override
    {
        // Only the list has an index to add; a plain sheet gives null here and an event without a
        // number.
        auto* list = dynamic_cast<SingleChooseView*>(&chooser);
        events.push_back(std::string("chose") + (chooser.isPresented() ? " shown" : " closing") + (list ? " " + std::to_string(list->chooseIndex()) : ""));
    }
    void presentChooseViewDidCancel(PresentChooseView& chooser) override
    {
        // The closing animation has ended: the panel lies below the bottom edge.
        events.push_back(std::string("cancel") + (chooser.contentView().frame().y() == chooser.frame().height() ? " closed" : " open"));
    }
    std::vector<std::string> events;
};

using ChoosersTest = testsupport::UITest;

// The sheet is the head of 44 plus the content: 44 + 216 = 260. With 600 it would be 644, so it is
// cut to 0.85 × 568 = 482.8 and the content gets the remaining 438.8. Without content the head
// stands alone.
TEST_F(ChoosersTest, TheSheetRestsOnTheBottomEdgeAtMost85PercentHigh)
{
    struct Case {
        kit::Size screen;
        double content; // height of the content view; 0: none
        double sheet;
    };
    for (const auto& c : std::vector<Case> {
             { { 320, 568 }, 216, 260 },
             { { 375, 667 }, 216, 260 },
             { { 320, 568 }, 600, 0.85 * 568 },
             { { 320, 568 }, 0, 44 },
         }) {
        SCOPED_TRACE(kit::toString(c.screen) + " " + std::to_string(c.content));
        useScreen(c.screen);
        auto sheet = std::make_shared<PresentChooseView>();
        if (c.content)
            sheet->setChooseView(std::make_shared<kit::View>(kit::Rect { 0, 0, 300, c.content }));
        sheet->presentAnimated(true);
        double w = c.screen.width;
        EXPECT_EQ(sheet->contentView().frame(), (kit::Rect { 0, c.screen.height - c.sheet, w, c.sheet }));
        EXPECT_EQ(sheet->headView().frame(), (kit::Rect { 0, 0, w, 44 }));
        if (c.content) {
            // The content keeps its own width of 300 and is centred; only its height gives way to
            // the cap.
            EXPECT_EQ(sheet->chooseView()->frame(), (kit::Rect { (w - 300) / 2, 44, 300, c.sheet - 44 }));
            EXPECT_EQ(sheet->chooseView()->backgroundColor(), kit::Color::whiteColor());
        }
        EXPECT_EQ(sheet->leftButton().frame(), (kit::Rect { 10, 11.5, 49, 21 }));
        EXPECT_EQ(sheet->rightButton().frame(), (kit::Rect { w - 50, 11.5, 40, 21 }));
        // What is left between the right button, which starts 50 points from the edge, and the
        // left one, which ends at 10 + 49 = 59, less 20. It is centred on the screen and not
        // between the buttons.
        double title = w - 50 - 59 - 20; // 191 on a 320-point screen
        EXPECT_EQ(sheet->titleLabel().frame(), (kit::Rect { (w - title) / 2, 12, title, 20 }));
        EXPECT_EQ(sheet->leftButton().currentTitle(), "取消");
        EXPECT_EQ(sheet->rightButton().currentTitle(), "确定");
        // Lets the opening end before the sheet is dismissed and the next size begins.
        advance(0.25);
        sheet->dismissAnimated(false);
    }
}

// Goes through the sheet twice per button, first without a delegate and then with one, so it also
// shows that a closed sheet can be presented again.
TEST_F(ChoosersTest, DoneTellsBeforeClosingAndCancelAfterTheSheetHasGone)
{
    auto recorder = std::make_shared<ChoiceRecorder>();
    for (bool done : { true, false }) {
        auto sheet = std::make_shared<PresentChooseView>();
        sheet->setChooseView(std::make_shared<kit::View>(kit::Rect { 0, 0, 320, 216 }));
        sheet->presentAnimated(false);
        // Without a delegate both buttons only close the sheet.
        kit::ViewQuery::tap(done ? sheet->rightButton() : sheet->leftButton());
        advance(0.25);
        EXPECT_EQ(sheet->superview(), nullptr);

        sheet->setDelegate(recorder);
        sheet->presentAnimated(false);
        kit::ViewQuery::tap(done ? sheet->rightButton() : sheet->leftButton());
        // Both buttons end the presented state at once. By now "done" has told its delegate, and
        // its "shown" proves that this came before the closing; a cancel has told nothing yet.
        EXPECT_FALSE(sheet->isPresented());
        if (done) {
            EXPECT_EQ(recorder->events, (std::vector<std::string> { "chose shown" }));
        } else {
            EXPECT_TRUE(recorder->events.empty());
        }
        advance(0.25);
        // Exactly one event per tap: the end of the closing adds none for "done" and brings the
        // only one for a cancel.
        EXPECT_EQ(recorder->events.size(), 1u);
        if (!done) {
            EXPECT_EQ(recorder->events, (std::vector<std::string> { "cancel closed" }));
        }
        recorder->events.clear();
    }
}

// Three rows and the head make 3 × 44 + 44 = 176. The head keeps its place below the rows although
// it is hidden, so it counts towards the height. The test then chooses the checked row and, after
// presenting the same list again, another one.
TEST_F(ChoosersTest, TheListFadesInAtTopSpaceWithTheChosenRowChecked)
{
    for (kit::Size screen : std::vector<kit::Size> { { 320, 568 }, { 414, 736 } }) {
        SCOPED_TRACE(kit::toString(screen));
        useScreen(screen);
        auto host = std::make_shared<kit::View>(kit::Rect { 0, 64, screen.width, 400 });
        window->addSubview(host);
        auto list = std::make_shared<SingleChooseView>();
        list->setDataSource({ "day", "week", "month" });
        list->setTopSpace(0);
        list->setChooseIndex(1);
        list->presentAnimated(true, {}, *host);
        // The frame stays the key window's; the list is 3 rows high, the hidden head under it.
        EXPECT_EQ(list->frame(), (kit::Rect { 0, 0, screen.width, screen.height }));
        EXPECT_EQ(list->contentView().frame(), (kit::Rect { 0, 0, screen.width, 176 }));
        EXPECT_EQ(list->tableView().frame(), (kit::Rect { 0, 0, screen.width, 132 }));
        EXPECT_EQ(list->headView().frame(), (kit::Rect { 0, 132, screen.width, 44 }));
        EXPECT_TRUE(list->headView().isHidden());
        // The list comes in by opacity, starting from 0, and must have no animation of its
        // position, unlike a sheet that slides.
        const auto* fade = list->contentView().layer().animationForKey("opacity");
        ASSERT_TRUE(fade);
        EXPECT_EQ(std::get<double>(fade->values.front()), 0);
        EXPECT_FALSE(list->contentView().layer().animationForKey("position"));
        advance(0.25);

        auto cells = list->tableView().visibleCells();
        ASSERT_EQ(cells.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            // Row 1 was set before presenting; it alone has the green text and the check mark.
            bool chosen = i == 1;
            EXPECT_EQ(cells[i]->textLabel()->textColor(), kit::Color::colorWithHexRGB(chosen ? "10AF80" : "9DA4A8"));
            auto* check = dynamic_cast<kit::ImageView*>(cells[i]->accessoryView().get());
            EXPECT_EQ(check != nullptr, chosen);
            if (check) {
                EXPECT_EQ(check->image()->name(), "Checkmark");
            }
            EXPECT_EQ(cells[i]->textLabel()->font(), kit::Font::systemFontOfSize(13));
        }

        // Tapping the chosen row again still tells and closes: the delegate compares.
        auto recorder = std::make_shared<ChoiceRecorder>();
        list->setDelegate(recorder);
        kit::ViewQuery::tap(*cells[1]);
        EXPECT_EQ(recorder->events, (std::vector<std::string> { "chose shown 1" }));
        // The closing is a fade as well: the alpha is already 0 while the list has not moved and
        // still waits 0.25 s to leave its superview.
        EXPECT_EQ(list->contentView().alpha(), 0);
        EXPECT_EQ(list->contentView().frame().y(), 0);
        advance(0.25);
        EXPECT_EQ(list->superview(), nullptr);

        list->presentAnimated(false, {}, *host);
        // Choosing another row moves `chooseIndex` with the tap itself, before the closing has
        // ended.
        kit::ViewQuery::tap(*list->tableView().visibleCells()[2]);
        EXPECT_EQ(list->chooseIndex(), 2);
        advance(0.25);
        host->removeFromSuperview();
    }
}

// Twenty rows need 20 × 44 = 880 points, far above the cap of 482.8, so the table gets 482.8 - 44
// = 438.8 and scrolls the rest. No top space is set here, and the list starts at 44.
TEST_F(ChoosersTest, ALongListIsCutAt85PercentAndScrolls)
{
    auto list = std::make_shared<SingleChooseView>();
    list->setDataSource(std::vector<std::string>(20, "row"));
    list->presentAnimated(false);
    EXPECT_EQ(list->contentView().frame(), (kit::Rect { 0, 44, 320, 0.85 * 568 }));
    EXPECT_EQ(list->tableView().frame().height(), 0.85 * 568 - 44);
    EXPECT_EQ(list->tableView().contentSize().height, 880);
}

// The three buttons are the two named ones and the cancel button; the title and the button passed
// as none add nothing. The valid indexes are 0 to 2, and 3 gives null.
TEST_F(ChoosersTest, TheActionSheetGreysDisabledButtonsAndFindsOnlyItsOwn)
{
    auto sheet = std::make_shared<CustomActionSheet>(std::nullopt, std::weak_ptr<kit::ActionSheetDelegate> {}, "cancel", std::nullopt, std::vector<std::string> { "camera", "album" });
    ASSERT_EQ(sheet->numberOfButtons(), 3);
    EXPECT_EQ(sheet->buttonAtIndex(uint64_t { 3 }), nullptr);
    kit::Button* camera = sheet->buttonAtIndex(uint64_t { 0 });
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->currentTitle(), "camera");
    EXPECT_EQ(camera->titleLabel()->font(), kit::Font::systemFontOfSize(16));
    // The grey belongs to the disabled state, so it must show without a colour being set here.
    camera->setEnabled(false);
    EXPECT_EQ(camera->currentTitleColor(), kit::Color::colorWithHexRGB("9DA4A8"));
}

}
}
