#pragma once

#include "kit/ui/BarButtonItem.h"
#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {

class NavigationBar;

// What a screen shows in the navigation bar while it is on top: a title (or a title view in the
// middle of the bar) and a left and a right item. Each screen owns its item; the bar that shows
// it is told of every change.
class NavigationItem {
public:
    NavigationItem() = default;
    ~NavigationItem();
    NavigationItem(const NavigationItem&) = delete;
    NavigationItem& operator=(const NavigationItem&) = delete;

    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string>);
    const std::shared_ptr<View>& titleView() const { return m_titleView; }
    void setTitleView(std::shared_ptr<View>);
    const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem>);
    const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem>);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool h) { m_hidesBackButton = h; }

private:
    friend class NavigationBar;
    void changed();

    std::optional<std::string> m_title;
    std::shared_ptr<View> m_titleView;
    std::shared_ptr<BarButtonItem> m_left;
    std::shared_ptr<BarButtonItem> m_right;
    bool m_hidesBackButton = false;
    NavigationBar* m_bar = nullptr; // the bar whose stack holds this item
};

}
