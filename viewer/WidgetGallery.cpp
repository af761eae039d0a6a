/*
 * Registers sample pages that show the shared widgets with fixed texts, most of them without any
 * service data. Each page is described by a title and up to two steps: a build step that adds
 * widgets to the page's view, and a show step that presents a popup. A small factory binds these
 * into a maker, which wraps a new page in a navigation controller on every call. Layout is done by
 * hand, from the screen width and a running y offset.
 */
#include "viewer/WidgetGallery.h"

#include "kit/base/Date.h"
#include "kit/render/ScreenViewer.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"
#include "ui/BaseNavigationController.h"
#include "ui/ColorAdditional.h"
#include "ui/ColorfulButton.h"
#include "ui/CustomActionSheet.h"
#include "ui/DateChooseView.h"
#include "ui/FourColumnView.h"
#include "ui/IndicatorToolbar.h"
#include "ui/LabelView.h"
#include "ui/RoundDotIndicator.h"
#include "ui/RoundDotToolbar.h"
#include "ui/SearchBarView.h"
#include "ui/SelectToolBar.h"
#include "ui/SingleChooseView.h"
#include "ui/TipsPresentView.h"
#include "ui/ToolBarIndicator.h"
#include "viewer/GalleryScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double BarHeight = 44;
constexpr double RowGap = 12;
constexpr double GridRowHeight = 30;
// The drop-down list hangs below the navigation bar (status bar and bar: 64 points).
constexpr double NavigationBarBottom = 64;

// Makes one button per title, in the given order, so a position in `titles` is also the index
// passed later to setSelectedIndex(). The `selected` colour applies only to the button in the
// selected state.
std::vector<std::shared_ptr<kit::Button>> titledButtons(const std::vector<std::string>& titles, const kit::Color& normal, const kit::Color& selected)
{
    std::vector<std::shared_ptr<kit::Button>> buttons;
    for (const auto& title : titles) {
        auto button = std::make_shared<ColorfulButton>();
        button->setTitle(title, kit::ControlStateNormal);
        button->titleLabel()->setFont(kit::Font::systemFontOfSize(14));
        button->setTitleColor(normal, kit::ControlStateNormal);
        button->setTitleColor(selected, kit::ControlStateSelected);
        buttons.push_back(button);
    }
    return buttons;
}

// Called from within the build steps rather than kept in a constant, so the width is the one in
// force when a page is built.
double screenWidth()
{
    return kit::Screen::mainScreen().bounds().width();
}

// Either step may be empty: `show` defaults to that, and the popup pages pass nullptr for `build`.
// The maker keeps its own copies of title and steps and can be called repeatedly, each call giving
// a fresh page.
kit::ScreenViewer::ScreenMaker sample(std::string title, GalleryScreen::Step build, GalleryScreen::Step show = {})
{
    return [title = std::move(title), build = std::move(build), show = std::move(show)] {
        return std::make_shared<BaseNavigationController>(std::make_shared<GalleryScreen>(title, build, show));
    };
}

// Stacks three toolbars, each BarHeight + RowGap = 56 points below the previous one, so they start
// at y = 0, 56 and 112. Buttons go in before an index is selected, since the index refers to them.
void buildToolbars(GalleryScreen& screen)
{
    double width = screenWidth();
    double y = 0;
    auto segmented = std::make_shared<SelectToolBar>(kit::Rect { 0, y, width, BarHeight });
    segmented->setButtons(titledButtons({ "即时", "赛果", "赛程" }, ColorAdditional::toolBarTextGrayColor(), ColorAdditional::textBlackColor()));
    segmented->setSelectedIndex(0);
    screen.view()->addSubview(segmented);

    y += BarHeight + RowGap;
    auto underlined = std::make_shared<IndicatorToolbar>(kit::Rect { 0, y, width, BarHeight });
    underlined->setButtons(titledButtons({ "赛况", "分析", "指数", "推荐" }, ColorAdditional::toolBarTextGrayColor(), kit::Color::whiteColor()));
    underlined->setIndicator(std::make_shared<ToolBarIndicator>());
    underlined->setSelectedIndex(1);
    screen.view()->addSubview(underlined);

    y += BarHeight + RowGap;
    auto days = std::make_shared<RoundDotToolbar>(kit::Rect { 0, y, width, BarHeight });
    days->setButtons(titledButtons({ "今天", "15", "16", "17", "18" }, ColorAdditional::toolBarTextGrayColor(), ColorAdditional::textBlackColor()));
    days->setIndicator(std::make_shared<RoundDotIndicator>());
    // Counting from zero, index 2 selects "16".
    days->setSelectedIndex(2);
    screen.view()->addSubview(days);
}

void buildGrid(GalleryScreen& screen)
{
    double width = screenWidth();
    auto search = std::make_shared<SearchBarView>(kit::Rect { 0, 0, width, BarHeight });
    screen.view()->addSubview(search);

    // The first row holds the column headings. Every row needs four entries, because the loop
    // reads row[0] to row[3] without a bounds check.
    const std::vector<std::vector<std::string>> rows {
        { "公司", "初盘", "即时", "变化" },
        { "远帆", "0.88", "0.92", "↑" },
        { "星桥", "1.02", "0.97", "↓" },
        { "晨岭", "0.95", "0.95", "-" },
    };
    double y = BarHeight + RowGap;
    for (const auto& row : rows) {
        auto grid = std::make_shared<FourColumnView>(kit::Rect { 0, y, width, GridRowHeight });
        grid->setBackgroundColor(kit::Color::whiteColor());
        grid->columnView1().textLabel().setText(row[0]);
        grid->columnView2().textLabel().setText(row[1]);
        grid->columnView3().textLabel().setText(row[2]);
        grid->columnView4().textLabel().setText(row[3]);
        screen.view()->addSubview(grid);
        // Rows follow without a gap so they read as one table: they start at 56, 86, 116 and 146.
        y += GridRowHeight;
    }
}

// The page argument goes unused because presentAnimated() takes no host view. Texts and colour are
// set before presenting, and animation is off.
void showTips(GalleryScreen&)
{
    auto tips = std::make_shared<TipsPresentView>();
    tips->setContentBGColor(ColorAdditional::textBlackColor());
    tips->setTitleString("推荐规则");
    tips->setDetailString("发布推荐需在比赛开始前完成，每场比赛每个玩法只能推荐一次。推荐结果以比赛结束后的比分为准。");
    tips->setBottomButtonTitle("我知道了");
    tips->presentAnimated(false);
}

void showChooser(GalleryScreen&)
{
    auto list = std::make_shared<SingleChooseView>();
    list->setDataSource({ "最近一天", "最近一周", "最近一月", "全部" });
    list->setChooseIndex(1);
    list->setTopSpace(NavigationBarBottom);
    list->presentAnimated(false);
}

void showDate(GalleryScreen&)
{
    auto chooser = std::make_shared<DateChooseView>();
    // Takes the current date, so this page looks different from one day to the next.
    chooser->setChoosedDate(kit::Date::now());
    chooser->presentAnimated(false);
}

void showActionSheet(GalleryScreen& screen)
{
    // The empty weak pointer means no delegate hears which button is tapped.
    auto sheet = std::make_shared<CustomActionSheet>(std::nullopt, std::weak_ptr<kit::ActionSheetDelegate> {}, "取消", std::nullopt,
        std::vector<std::string> { "拍照", "从相册选择" });
    // Unlike the other popups, the sheet is shown in a given view, here the page's own, passed as
    // a raw pointer while the page keeps ownership.
    sheet->showInView(screen.view().get());
}

}

void WidgetGallery::addTo(kit::ScreenViewer& viewer)
{
    viewer.addScreen("widgets.toolbars", sample("工具栏", buildToolbars));
    viewer.addScreen("widgets.grid", sample("搜索与表格", buildGrid));
    viewer.addScreen("widgets.tips", sample("提示", nullptr, showTips));
    viewer.addScreen("widgets.chooser", sample("选择", nullptr, showChooser));
    viewer.addScreen("widgets.date", sample("日期", nullptr, showDate));
    viewer.addScreen("widgets.actionsheet", sample("操作表", nullptr, showActionSheet));
}
