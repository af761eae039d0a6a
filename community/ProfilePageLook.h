#pragma once

namespace kit {
class NavigationController;
class TableViewCell;
}
class BaseRefreshViewController;
class UserProfileView;

// The look the two profile pages share (another user's page and the "me" tab, both on
// UserProfileView): the grey refresh parts of the light page, the green navigation bar while the
// page shows, and the menu rows. Main thread.
class ProfilePageLook {
public:
    // The loading circle, the header's and footer's indicators and the empty title in BEC3C5, the
    // grey refresh button.
    static void useGrayRefreshLook(BaseRefreshViewController& screen, UserProfileView& page);
    // The bar in the summary block's green (098E67) with white titles, as the page has appeared.
    static void showPageBarColors(kit::NavigationController&);
    // The app's usual bar (087F5C, titles in the bar title colour), as the page has disappeared.
    static void showUsualBarColors(kit::NavigationController&);
    // A menu row: white, the title in the 14-point app font, the separator 35 points in from the
    // left and no layout margins.
    static void styleMenuRow(kit::TableViewCell&);
};
