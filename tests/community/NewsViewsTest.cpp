/*
 * Checks how news posts are measured, placed and shown, from the picture grid through the post
 * body to the feed row that wraps it. One canned answer supplies the post; its texts, pictures,
 * author and time are swapped per case, and the result goes into a view through setNews or
 * setPictures. The grid and body tests then ask for the height and read the frames with no layout
 * pass between, so measuring must also place the parts. The row tests set a frame and force a
 * layout instead. Expected numbers rest on a screen 320 pt wide, a text measurer with fixed sizes
 * and a fixed clock.
 */
#include "community/EmptyCommentCell.h"
#include "community/NewsBaseView.h"
#include "community/NewsCell.h"
#include "community/NewsCellView.h"
#include "community/NewsImageView.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "service/models/ResNews.h"
#include "tests/support/AnswerFiles.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "ui/DataEmptyView.h"
#include "ui/LargeClickZoneButton.h"

#include <gtest/gtest.h>

namespace {

// The tests' clock reads 2023-11-14 22:13:20 UTC; a post's "add_time" is eight hours ahead.
constexpr long TodayAt1126 = 1699990000;
// Read as UTC this is 18:26:40 on 13 November; taking off the eight hours gives 10:26:40, still
// the 13th, so the post falls on the day before the clock's.
constexpr long Nov13 = 1699900000;

// The pictures of a post, as JSON text.
std::string pictures(int count)
{
    // The comma goes before each entry but the first, so the list stays valid JSON for any count,
    // and a count of 0 gives "[]".
    std::string list;
    for (int i = 0; i < count; ++i)
        list += std::string(i ? "," : "") + R"({"f":"http://img.kaxolin.test/p)" + std::to_string(i) + R"(.jpg","t":"http://img.kaxolin.test/s.jpg"})";
    return "[" + list + "]";
}

// dongtai/hot@bare.json: post 1 by 7 Reed (the default photo), no comments, with these texts,
// pictures, author (JSON text) and time.
std::shared_ptr<ResNews> post(const std::string& title, const std::string& text, int pictureCount, const char* author = nullptr, long time = TodayAt1126)
{
    // Title, text and time are replaced in every post, even by empty strings. Author and pictures
    // are replaced only when given, so a null author or a count of 0 leaves what the answer file
    // holds.
    testsupport::JsonChanges changes { { "/title", testsupport::jsonString(title) }, { "/dongtai", testsupport::jsonString(text) }, { "/add_time", std::to_string(time) } };
    if (author)
        changes.push_back({ "/user", author });
    if (pictureCount > 0)
        changes.push_back({ "/photos", pictures(pictureCount) });
    return ResNews::initWithDictionary(*testsupport::answerPart("dongtai/hot@bare", "/dongtai/0", changes));
}

class NewsViewsTest : public testsupport::UITest {
};

TEST_F(NewsViewsTest, PictureGridPlacesOneToSixCellsInRowsOfThree)
{
    // On a 320-pt screen a cell is 90 pt (145 for a single picture); cells are 10 apart from x 15.
    struct Case {
        int count;
        std::vector<kit::Rect> frames;
        double height;
    };
    // A cell's width is what the margins and gaps leave: (320 - 2 * 15 - 2 * 10) / 3 = 90. Cells
    // step by 100, so the fifth of five (index 4) is in column 1 of row 1, at 115, 100. Four
    // pictures are the exception to rows of three: they form two rows of two, so index 2 starts
    // the second row. Two rows are 90 + 10 + 90 = 190 high.
    const std::vector<Case> cases = {
        { 1, { { 15, 0, 145, 145 } }, 145 },
        { 2, { { 15, 0, 90, 90 }, { 115, 0, 90, 90 } }, 90 },
        { 3, { { 15, 0, 90, 90 }, { 115, 0, 90, 90 }, { 215, 0, 90, 90 } }, 90 },
        { 4, { { 15, 0, 90, 90 }, { 115, 0, 90, 90 }, { 15, 100, 90, 90 }, { 115, 100, 90, 90 } }, 190 },
        { 5, { { 15, 0, 90, 90 }, { 115, 0, 90, 90 }, { 215, 0, 90, 90 }, { 15, 100, 90, 90 }, { 115, 100, 90, 90 } }, 190 },
        { 6, { { 15, 0, 90, 90 }, { 115, 0, 90, 90 }, { 215, 0, 90, 90 }, { 15, 100, 90, 90 }, { 115, 100, 90, 90 }, { 215, 100, 90, 90 } }, 190 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        NewsImageView grid;
        grid.setPictures(post("", "", c.count)->pictures());
        // The height is asked for before any frame is read, since nothing else here makes the grid
        // place its cells.
        EXPECT_DOUBLE_EQ(grid.getViewHeight(), c.height);
        // Fatal on purpose: the loop below indexes imageViews by the expected count and would read
        // past the end of a shorter list.
        ASSERT_EQ(grid.imageViews().size(), c.frames.size());
        for (size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(grid.imageViews()[i]->frame(), c.frames[i]) << i;
            EXPECT_EQ(grid.imageViews()[i]->tag(), static_cast<long>(i));
            EXPECT_EQ(grid.imageViews()[i]->contentMode(), kit::ContentMode::ScaleAspectFill);
            // The placeholder shows until the picture comes (these addresses are refused at once).
            EXPECT_EQ(grid.imageViews()[i]->image(), kit::Image::imageNamed("news_image_placeholder"));
        }
    }
    // A wider phone: three columns end 15 pt from the right edge.
    useScreen({ 375, 667 });
    // Created after the screen changes, so that it measures against the new width. With the same
    // margins and gaps a cell is (375 - 30 - 20) / 3 = 108.33 wide, and the third ends at 360.
    NewsImageView wide;
    wide.setPictures(post("", "", 3)->pictures());
    wide.getViewHeight();
    EXPECT_DOUBLE_EQ(wide.imageViews()[2]->frame().maxX(), 375 - 15);
    // A reused grid shows none of the earlier post's pictures.
    wide.setPictures(post("", "", 1)->pictures());
    EXPECT_EQ(wide.imageViews().size(), 1u);
    // The list alone is not enough: an image view dropped from it but left among the subviews
    // would still be drawn.
    EXPECT_EQ(kit::ViewQuery::findViewsOfClass<kit::ImageView>(wide).size(), 1u);
    // A post may have no picture list at all, which must take no room, just like a hidden grid.
    wide.setPictures(std::nullopt);
    EXPECT_DOUBLE_EQ(wide.getViewHeight(), 0);
}

TEST_F(NewsViewsTest, PostBodyPlacesItsPartsAndMeasuresItsHeight)
{
    // Text of the deterministic measurer: ASCII half the size wide, lines 1.25 x the size high
    // (title 16 pt: 20 high; text 15 pt: 18.75 a line; name 13 pt: 16.25; time 10 pt: 12.5).
    struct Case {
        const char* name;
        std::string title;
        std::string text;
        int pictures;
        double textY;
        double gridY;
        double height;
    };
    // Missing parts close up. With a title the text starts at 55 + 20 + 8 = 83, without one at 48.
    // The grid is 12 below the text, or 4 below the text's place when there is none (48 gives 52).
    // The height ends 15 below the last part shown: pictures only is 52 + 90 + 15 = 157, a title
    // alone 83 + 15 = 98, and an empty post 48 + 15 = 63.
    const std::vector<Case> cases = {
        { "everything", "Title", "Text", 3, 55 + 20 + 8, 83 + 18.75 + 12, 113.75 + 90 + 15 },
        { "no title", "", "Text", 0, 48, 52, 48 + 18.75 + 15 },
        { "pictures only", "", "", 2, 48, 52, 52 + 90 + 15 },
        { "title only", "Title", "", 0, 83, 87, 75 + 8 + 15 },
        { "nothing", "", "", 0, 48, 52, 63 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewsBaseView view;
        view.setNews(post(c.title, c.text, c.pictures));
        EXPECT_DOUBLE_EQ(view.getViewHeight(), c.height);
        EXPECT_EQ(view.titleLabel()->isHidden(), c.title.empty());
        EXPECT_EQ(view.detailLabel()->isHidden(), c.text.empty());
        EXPECT_EQ(view.newsImageView()->isHidden(), c.pictures == 0);
        // Checked for a hidden label too: it still gets its place, from which the parts below are
        // worked out.
        EXPECT_DOUBLE_EQ(view.detailLabel()->frame().y(), c.textY);
        // The grid's place matters only when it is shown, so gridY is not compared for posts
        // without pictures.
        if (c.pictures) {
            EXPECT_DOUBLE_EQ(view.newsImageView()->frame().y(), c.gridY);
        }
        EXPECT_EQ(view.photoImageView()->frame(), kit::Rect(11, 10, 30, 30));
        // Half of the 30-pt side, which makes the avatar a circle.
        EXPECT_DOUBLE_EQ(view.photoImageView()->layer().cornerRadius(), 15);
    }
    // Name and time together are centred on the avatar; the button covers avatar and name.
    NewsBaseView view;
    view.setNews(post("T", "", 0));
    view.getViewHeight();
    // The avatar's middle is 10 + 30 / 2 = 25, and name and time are 28.75 high together, so the
    // name starts at 10.625. Its width is four letters of 6.5 for "Reed".
    EXPECT_EQ(view.nameLabel()->frame(), kit::Rect(51, 25 - (16.25 + 12.5) / 2, 26, 16.25));
    EXPECT_DOUBLE_EQ(view.timeLabel()->frame().y(), view.nameLabel()->frame().maxY());
    EXPECT_EQ(view.userInfoClickButton()->frame(), kit::Rect(11, 10, 51 + 26 - 11, 30));
    EXPECT_EQ(view.actionButton()->frame().maxX(), 320 - 10);
    EXPECT_DOUBLE_EQ(view.actionButton()->frame().y(), 15);
    // A long title keeps to one line within the margins.
    view.setNews(post(std::string(80, 'W'), "", 0));
    view.getViewHeight();
    // Eighty letters of 8 pt would need 640, so the width is cut to 320 - 2 * 15 and the height
    // stays that of a single line.
    EXPECT_DOUBLE_EQ(view.titleLabel()->frame().width(), 290);
    EXPECT_DOUBLE_EQ(view.titleLabel()->frame().height(), 20);
}

TEST_F(NewsViewsTest, AuthorTimeAndActionsFollowThePost)
{
    struct Case {
        const char* name;
        const char* author;
        const char* username;
        long time;
        const char* shownTime;
        bool arrowHidden;
    };
    // A post from the clock's own day shows its hour and minute, an older one its month and day.
    // The official account is the one row whose arrow is hidden.
    const std::vector<Case> cases = {
        { "today, default photo", R"({"user_id":"7","username":"Reed","photo_url":"http://img.kaxolin.test/a/default.jpg"})", "Reed", TodayAt1126, "11:26", false },
        { "another day, no photo", R"({"user_id":"7","username":"Reed"})", "Reed", Nov13, "11/13", false },
        { "official account", R"({"user_id":"3","username":"VOdodu","photo_url":"http://img.kaxolin.test/a/3.jpg"})", "VOdodu", Nov13, "11/13", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewsCellView view;
        view.setNews(post("T", "x", 0, c.author, c.time));
        EXPECT_EQ(view.timeLabel()->text(), c.shownTime);
        EXPECT_EQ(view.nameLabel()->text(), c.username);
        EXPECT_EQ(view.actionButton()->isHidden(), c.arrowHidden);
        EXPECT_EQ(view.actionButton()->imageForState(kit::ControlStateNormal), kit::Image::imageNamed("arrow_below"));
        // The default photo loads nothing; another address shows the placeholder until it comes.
        EXPECT_EQ(view.photoImageView()->image(), kit::Image::imageNamed("avatar_default"));
        EXPECT_EQ(view.commentCountLabel()->text(), "0");
    }
}

TEST_F(NewsViewsTest, FeedPostCapsItsTextAndCountsComments)
{
    std::string longText;
    // Ten lines, well over the feed's limit of six. The line break at the end adds no eleventh
    // line, as the full height checked at the end is 10 * 18.75.
    for (int i = 0; i < 10; ++i)
        longText += "line\n";
    auto news = post("", longText, 0);
    news->setCommentCount(27);
    NewsCellView cell;
    cell.setNews(news);
    const double height = cell.getViewHeight();
    // Six lines of 18.75 from y 48; the icon 15 below; the count 4 right of it, centred on it.
    EXPECT_DOUBLE_EQ(cell.detailLabel()->frame().height(), 6 * 18.75);
    const auto icon = cell.commentImageView()->frame();
    EXPECT_DOUBLE_EQ(icon.x(), 20);
    // That is 48 + 112.5 + 15 = 175.5: the icon follows the capped text, not the 187.5 the full
    // text would take.
    EXPECT_DOUBLE_EQ(icon.y(), 48 + 6 * 18.75 + 15);
    EXPECT_EQ(cell.commentCountLabel()->text(), "27");
    EXPECT_DOUBLE_EQ(cell.commentCountLabel()->frame().x(), icon.maxX() + 4);
    // Middles are compared, since the label and the icon need not be equally high.
    EXPECT_DOUBLE_EQ(cell.commentCountLabel()->frame().y() + cell.commentCountLabel()->frame().height() / 2, icon.y() + icon.height() / 2);
    EXPECT_DOUBLE_EQ(height, cell.commentCountLabel()->frame().maxY() + 8);
    // The body alone (the post's detail) shows every line.
    NewsBaseView body;
    // The same post goes into the plain body, so the difference in height comes from the view and
    // not from the data.
    body.setNews(news);
    body.getViewHeight();
    EXPECT_DOUBLE_EQ(body.detailLabel()->frame().height(), 10 * 18.75);
}

TEST_F(NewsViewsTest, RowStartsWithAGreyGapAndRelaysItsTaps)
{
    // All three callbacks write to one list, so a single comparison shows which taps arrived, in
    // what order, and that none was reported twice.
    struct Recorder : NewsCellDelegate {
        std::vector<std::string> taps;
        void didImagesClick(NewsCell&, long index) override { taps.push_back("picture " + std::to_string(index)); }
        void didUserInfoClickButtonClick(NewsCell&, kit::Control*) override { taps.push_back("author"); }
        void didActionButtonClick(NewsCell&, kit::Control*) override { taps.push_back("arrow"); }
    };
    auto recorder = std::make_shared<Recorder>();
    auto cell = std::make_shared<NewsCell>();
    cell->newsCellView()->setNews(post("T", "x", 3));
    cell->setDelegate(recorder);
    const double height = cell->getCellHeight();
    // The row adds its 5-pt gap to the height of the post view, and the same 5 is the y at which
    // that view is placed below.
    EXPECT_DOUBLE_EQ(height, 5 + cell->newsCellView()->getViewHeight());
    cell->setFrame({ 0, 0, 320, height });
    window->addSubview(cell);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->headView()->frame(), kit::Rect(0, 0, 320, 5));
    EXPECT_EQ(cell->lineView2()->frame(), kit::Rect(0, 5, 320, 0.5));
    EXPECT_DOUBLE_EQ(cell->newsCellView()->frame().y(), 5);
    EXPECT_FALSE(cell->lineView1()->isHidden());
    cell->setIsFirstRow(true);
    EXPECT_TRUE(cell->lineView1()->isHidden());
    // Rows are reused, so the flag must work in both directions: a former first row has to get its
    // line back.
    cell->setIsFirstRow(false);
    EXPECT_FALSE(cell->lineView1()->isHidden());

    // Indexes start at 0, so this is the last of the three pictures and must arrive as "picture
    // 2".
    ASSERT_TRUE(kit::ViewQuery::tap(*cell->newsCellView()->newsImageView()->imageViews()[2]));
    ASSERT_TRUE(kit::ViewQuery::tap(*cell->newsCellView()->userInfoClickButton()));
    ASSERT_TRUE(kit::ViewQuery::tap(*cell->newsCellView()->actionButton()));
    EXPECT_EQ(recorder->taps, (std::vector<std::string> { "picture 2", "author", "arrow" }));
    cell->removeFromSuperview();
}

TEST_F(NewsViewsTest, EmptyCommentRowIsFilledByItsEmptyView)
{
    // Only a frame and a layout pass are given, so the empty view has to take its size from the
    // row.
    auto cell = std::make_shared<EmptyCommentCell>();
    cell->setFrame({ 0, 0, 320, 200 });
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->emptyView()->frame(), kit::Rect(0, 0, 320, 200));
}

}
