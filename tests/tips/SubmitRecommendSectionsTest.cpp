/*
 * Checks the sections of the tip form one by one: the shared caption and footer frame, the coin
 * field, the charge switch with its price row, the reason text and the match header. Each section
 * is built in the test window with a frame that need not match the screen, then edited or given
 * data. Geometry is read after getViewHeight, which places a section's parts as well as measuring
 * them, so it must be called again after a change that moves them. The text fields are driven by
 * inserting and deleting, so their limits apply as they do to typing.
 */
#include "kit/base/NotificationCenter.h"
#include "kit/ui/EditableText.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "service/models/ResRaceDetailData.h"
#include "tests/support/AnswerFiles.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "tips/HeaderFooterBaseView.h"
#include "tips/InputPriceTableViewCell.h"
#include "tips/InputPriceView.h"
#include "tips/SubmitRecommendChargeView.h"
#include "tips/SubmitRecommendHeaderView.h"
#include "tips/SubmitRecommendReasonView.h"
#include "ui/SettingSwitchTableViewCell.h"
#include "ui/UIPlaceHolderTextView.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class SubmitRecommendSectionsTest : public testsupport::UITest {
protected:
    // Builds a section of any type that takes a frame and keeps it in the list that TearDown
    // empties. The default frame is narrower than the 320-point screen, which shows up any part
    // sized from its own frame instead of the screen.
    template<typename T>
    std::shared_ptr<T> inWindow(kit::Rect frame = { 0, 0, 200, 300 })
    {
        auto section = std::make_shared<T>(frame);
        window->addSubview(section);
        added.push_back(section);
        return section;
    }
    // Views leave the window before the base class ends the test, and the list is cleared so that
    // no section outlives it.
    void TearDown() override
    {
        for (auto& view : added)
            view->removeFromSuperview();
        added.clear();
        UITest::TearDown();
    }

    std::vector<std::shared_ptr<kit::View>> added;
};

// The content of a section spans the screen whatever its own frame; caption and footer strips
// leave their 10-point gaps even when empty or hidden.
TEST_F(SubmitRecommendSectionsTest, SectionGeometry)
{
    // contentTop is the height of the caption strip: a 10-point gap plus the 12.5-point line gives
    // 22.5, an empty caption leaves the gap alone, and a hidden strip takes nothing.
    struct Case {
        const char* name;
        const char* caption;
        bool hideCaption;
        double contentTop;
    };
    // The deterministic measurer makes a 10-point caption line 12.5 high.
    const std::vector<Case> cases {
        { "caption", "CAPTION", false, 22.5 },
        { "empty caption", "", false, 10 },
        { "hidden caption strip", "CAPTION", true, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto section = inWindow<HeaderFooterBaseView>({ 0, 0, 100, 40 });
        section->headerTitleLabel().setText(std::string(c.caption));
        section->headerView().setHidden(c.hideCaption);
        // Must come before the frames are read; no separate layout is asked for. The base section
        // has no content, hence the content height of 0 and a footer that starts where the content
        // does.
        const double height = section->getViewHeight();
        EXPECT_EQ(section->contentView().frame(), (kit::Rect { 0, c.contentTop, 320, 0 }));
        EXPECT_EQ(section->footerView().frame(), (kit::Rect { 0, c.contentTop, 320, 10 }));
        EXPECT_EQ(height, c.contentTop + 10);
    }
}

TEST_F(SubmitRecommendSectionsTest, CoinFieldTakesDigitsUpToItsCapAndReadsWithoutWrapping)
{
    auto field = inWindow<InputPriceView>({ 0, 0, 320, 44 });
    auto& text = field->textField();
    text.becomeFirstResponder();
    // One bad character refuses the whole insertion; the "12" is not kept.
    text.insertText("12a");
    EXPECT_EQ(text.text(), "");
    text.insertText("120");
    EXPECT_EQ(text.text(), "120");
    text.deleteBackward();
    EXPECT_EQ(text.text(), "12");
    // "12" and seven zeros make nine digits, the most the field takes.
    text.insertText("0000000");
    EXPECT_EQ(text.text(), "120000000");
    // Past nine digits a paste is refused whole; a paste over a selection counts what it replaces.
    text.insertText("1");
    EXPECT_EQ(text.text(), "120000000");
    // Nine digits less the three selected plus three new ones is nine again, so this paste fits.
    text.setSelectedRange({ 0, 3 });
    text.insertText("999");
    EXPECT_EQ(text.text(), "999000000");

    struct Case {
        const char* text;
        int64_t value;
    };
    // Reading stops at the first character that is not a digit, and a text that starts with one
    // gives 0. Large numbers stop at the int64 maximum: 18446744073709551626 is 2^64 + 10 and
    // would come out as 10 if it wrapped.
    const std::vector<Case> cases {
        { "", 0 },
        { "0009", 9 },
        { "10", 10 },
        { "12a", 12 },
        { "a12", 0 },
        { "9223372036854775807", std::numeric_limits<int64_t>::max() },
        { "99999999999999999999999", std::numeric_limits<int64_t>::max() },
        { "18446744073709551626", std::numeric_limits<int64_t>::max() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(InputPriceView::integerValue(c.text), c.value) << c.text;
    // An empty text is valid. Blanks and full-width digits are not, although the latter are digits
    // to a reader.
    EXPECT_TRUE(InputPriceView::validateNumber(""));
    EXPECT_FALSE(InputPriceView::validateNumber("1 2"));
    EXPECT_FALSE(InputPriceView::validateNumber("１２"));
}

// A free tip has the switch row alone, 44 high. A charged one adds the price row for 88, and the
// input cell does not exist until then. Height and layout are asked for after the change so that
// the table builds its cells.
TEST_F(SubmitRecommendSectionsTest, ChargeSectionRowsHeightAndPriceNotice)
{
    auto charge = inWindow<SubmitRecommendChargeView>();
    EXPECT_EQ(charge->getContentViewHeight(), 44);
    charge->getViewHeight();
    charge->layoutIfNeeded();
    EXPECT_EQ(charge->tableView().numberOfRowsInSection(0), 1);
    EXPECT_FALSE(charge->inputCell());

    charge->setIsFree(false);
    EXPECT_EQ(charge->getContentViewHeight(), 88);
    charge->getViewHeight();
    charge->layoutIfNeeded();
    ASSERT_TRUE(charge->inputCell());
    auto switches = kit::ViewQuery::findViewsOfClass<SettingSwitchTableViewCell>(*charge);
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_TRUE(switches[0]->switchButton().isOn());

    std::vector<bool> posted;
    // Declared after the list it writes to, so the token goes first when the test ends.
    auto token = kit::NotificationCenter::defaultCenter().addObserver(this, NotificationIsChargeFinish, charge.get(),
        [&](const kit::Notification& n) { posted.push_back(std::any_cast<bool>(n.userInfo)); });
    auto& price = charge->inputCell()->inputPriceView().textField();
    price.becomeFirstResponder();
    price.insertText("9");
    price.insertText("0");
    price.deleteBackward();
    price.deleteBackward();
    // One notice for each edit: "9" is too little, "90" is enough, back at "9" it is not, and
    // neither is the empty field.
    EXPECT_EQ(posted, (std::vector<bool> { false, true, false, false }));
    // Another coin field's edits are not the price's.
    auto other = inWindow<InputPriceView>();
    other->textField().becomeFirstResponder();
    other->textField().insertText("50");
    EXPECT_EQ(posted.size(), 4u);

    charge->setIsFree(true);
    EXPECT_EQ(charge->getContentViewHeight(), 44);
    EXPECT_EQ(charge->tableView().numberOfRowsInSection(0), 1);
}

// The limit counts UTF-16 units, not characters or bytes. An insertion is judged by the length it
// would leave, and one that does not fit is refused whole.
TEST_F(SubmitRecommendSectionsTest, ReasonTakesTwoHundredUtf16Units)
{
    auto reason = inWindow<SubmitRecommendReasonView>();
    auto& text = reason->textView();
    text.becomeFirstResponder();
    // 199 units, then an emoji (two units) does not fit while a plain letter does.
    text.insertText(std::string(199, 'a'));
    text.insertText("😀");
    EXPECT_EQ(kit::EditableText::utf16Length(text.text()), 199);
    text.insertText("b");
    EXPECT_EQ(kit::EditableText::utf16Length(text.text()), 200);
    text.insertText("c");
    EXPECT_EQ(kit::EditableText::utf16Length(text.text()), 200);
    // Replacing a selection with text of the same length is accepted; longer is not.
    text.setSelectedRange({ 10, 2 });
    text.insertText("字字");
    EXPECT_EQ(text.text().substr(10, 6), "字字");
    // The emoji and "!" make three units in place of two, 201 in all, so the text stays as it was.
    // Over three selected units the same insertion fits.
    text.setSelectedRange({ 0, 2 });
    text.insertText("😀!");
    EXPECT_EQ(text.text().substr(0, 2), "aa");
    text.setSelectedRange({ 0, 3 });
    text.insertText("😀!");
    EXPECT_EQ(text.text().substr(0, 5), "😀!");
    EXPECT_EQ(kit::EditableText::utf16Length(text.text()), 200);
    // Deleting always works.
    text.deleteBackward();
    EXPECT_EQ(kit::EditableText::utf16Length(text.text()), 199);
}

// Two names of twelve characters are too long for the line, so the label takes its full 290
// points. With the arrow shown it has to end before the arrow, which itself ends 15 short of the
// screen's edge (305 of 320).
TEST_F(SubmitRecommendSectionsTest, HeaderTeamsLineKeepsClearOfTheArrow)
{
    auto header = inWindow<SubmitRecommendHeaderView>();
    auto race = ResRaceDetailData::initWithDictionary(*testsupport::answerPart("race/view@odds", "",
        { { "/race/id", R"("1")" }, { "/race/host/name", R"("长长长长长长长长长长长长")" }, { "/race/guest/name", R"("短短短短短短短短短短短短")" },
            { "/race/league", R"({"name":"北岚超"})" }, { "/race/race_time", "1797040800" }, { "/race/race_start", "undefined" } }));
    header->setRaceDetailData(race);
    header->getViewHeight();
    EXPECT_EQ(header->teamLabel().attributedText().string(), "长长长长长长长长长长长长 v 短短短短短短短短短短短短");
    EXPECT_EQ(header->teamLabel().frame().width(), 290);
    header->setIsShowArrow(true);
    header->getViewHeight();
    const auto arrow = header->arrowImageView().frame();
    EXPECT_FALSE(header->arrowImageView().isHidden());
    EXPECT_LE(header->teamLabel().frame().maxX(), arrow.x());
    EXPECT_EQ(arrow.maxX(), 305);
    EXPECT_EQ(header->leagueLabel().text(), "北岚超");
    // The five characters of the label take three bytes each in UTF-8, so 15 bytes cover the label
    // and leave the time itself out of the check.
    EXPECT_EQ(header->timeLabel().text().value_or("").substr(0, 15), "开赛时间：");
}

}
