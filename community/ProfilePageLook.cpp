/*
 * Applies one set of colours, fonts and images to views that belong to its callers, and keeps no
 * state itself. The two bar functions are a pair: the navigation bar belongs to the navigation
 * controller, so colours set for one page stay on it until the other function replaces them.
 */
#include "community/ProfilePageLook.h"

#include "community/UserProfileView.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableViewCell.h"
#include "ui/BaseRefreshViewController.h"
#include "ui/CircleProgressView.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/LoadMoreView.h"
#include "ui/LoadingView.h"
#include "ui/RefreshScrollView.h"
#include "ui/RefreshView.h"

namespace {

constexpr const char* GrayRing = "BEC3C5";
constexpr const char* GrayRefreshImage = "empty_refresh_gray_normal";
constexpr const char* PageBarColor = "098E67";
constexpr const char* UsualBarColor = "087F5C";
constexpr double BarTitleFontSize = 17;
constexpr double RowFontSize = 14;
constexpr double RowSeparatorLeft = 35;

}

// Call it once the screen's loading view and empty view exist: both are dereferenced as they are
// returned.
void ProfilePageLook::useGrayRefreshLook(BaseRefreshViewController& screen, UserProfileView& page)
{
    const auto ring = kit::Color::colorWithHexRGB(GrayRing);
    screen.loadingView()->circleProgressView().setColor(ring);
    page.contentView()->refreshView().indicator().setColor(ring);
    page.contentView()->loadingView().indicator().setColor(ring);
    // Taken by reference, so the changes reach the screen's own empty view.
    auto& empty = *screen.dataEmptyView();
    empty.setTitleLabelColor(ring);
    auto refreshImage = kit::Image::imageNamed(GrayRefreshImage);
    // The same image is set for both states, so the button keeps its grey look when selected.
    empty.refreshButton().setBackgroundImage(refreshImage, kit::ControlStateNormal);
    empty.refreshButton().setBackgroundImage(refreshImage, kit::ControlStateSelected);
}

void ProfilePageLook::showPageBarColors(kit::NavigationController& navigation)
{
    navigation.navigationBar().setBarTintColor(kit::Color::colorWithHexRGB(PageBarColor));
    navigation.navigationBar().setTitleTextAttributes({ FontAdditional::defaultBoldFontWithSize(BarTitleFontSize), kit::Color::whiteColor() });
}

// Sets the same two properties as showPageBarColors, tint and title attributes. Whatever one of
// them changes the other must set too, or the page's look would linger on the next screen.
void ProfilePageLook::showUsualBarColors(kit::NavigationController& navigation)
{
    navigation.navigationBar().setBarTintColor(kit::Color::colorWithHexRGB(UsualBarColor));
    navigation.navigationBar().setTitleTextAttributes({ FontAdditional::defaultBoldFontWithSize(BarTitleFontSize), ColorAdditional::navigationBarTitleColor() });
}

void ProfilePageLook::styleMenuRow(kit::TableViewCell& cell)
{
    cell.setBackgroundColor(kit::Color::whiteColor());
    cell.textLabel()->setFont(FontAdditional::defaultFontWithSize(RowFontSize));
    // The second value is the left inset; the other sides stay at zero.
    cell.setSeparatorInset({ 0, RowSeparatorLeft, 0, 0 });
    cell.setLayoutMargins({});
    // The font and inset set above affect where the title and separator go, so the cell is asked
    // to lay out again.
    cell.setNeedsLayout();
}
