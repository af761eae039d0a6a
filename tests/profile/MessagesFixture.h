#pragma once

#include "kit/ui/TableView.h"
#include "service/NetworkManager.h"
#include "tests/support/ScreenTest.h"

#include <memory>

namespace profiletest {

// The messages page or one of its lists (`Screen`) shown as the root of a navigation controller,
// with a session of user 1001; everything it left open is ended and the session cleared after each
// case.
template<class Screen>
class MessagesTest : public testsupport::ScreenTest {
protected:
    // Shows a new screen with `session` current; with `load`, lets a list's first page come.
    void showWith(std::shared_ptr<ResUserSession> session, bool load)
    {
        NetworkManager::manager().setSession(std::move(session));
        screen = std::make_shared<Screen>();
        open(screen);
        settle();
        if (load) {
            advance(0.5);
            settle();
            advance(1);
            settle();
        }
    }
    long rows() { return screen->tableView().numberOfSections() ? screen->tableView().numberOfRowsInSection(0) : 0; }
    // The list's row `index`, scrolled into view.
    template<class Cell>
    std::shared_ptr<Cell> row(long index)
    {
        auto& table = screen->tableView();
        table.scrollToRowAtIndexPath({ 0, index }, kit::TableViewScrollPosition::Top, false);
        table.layoutIfNeeded();
        return std::dynamic_pointer_cast<Cell>(table.cellForRowAtIndexPath({ 0, index }));
    }

    std::shared_ptr<Screen> screen;
};

} // namespace profiletest
