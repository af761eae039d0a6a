#pragma once

#include "kit/ui/AttributedString.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/View.h"

#include <memory>
#include <vector>

namespace kit {

// The background of a navigation bar; its first subview is the hairline shadow along the bar's
// bottom edge.
class NavigationBarBackground : public View {
public:
    NavigationBarBackground();
};

// The bar at the top of a navigation controller: it shows the top item of its stack, the left
// item's view at the left margin, the right item's view at the right margin, and in the middle the
// item's title view or its title (in the title text attributes). Its own parts are a
// NavigationBarBackground (first subview) and a Label for titles; item views are its direct
// subviews while their item is on top. The bar is 44 points high.
class NavigationBar : public View {
public:
    static constexpr double Height = 44;

    NavigationBar();
    ~NavigationBar() override;

    const std::vector<NavigationItem*>& items() const { return m_items; }
    NavigationItem* topItem() const { return m_items.empty() ? nullptr : m_items.back(); }
    NavigationItem* backItem() const { return m_items.size() < 2 ? nullptr : m_items[m_items.size() - 2]; }
    void pushNavigationItem(NavigationItem*, bool animated);
    void popNavigationItem(bool animated);
    void setItems(std::vector<NavigationItem*>, bool animated);

    // The bar's background colour.
    const std::optional<Color>& barTintColor() const { return m_barTintColor; }
    void setBarTintColor(std::optional<Color>);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool t)
    {
        m_translucent = t;
        setNeedsDisplay();
    }
    const TextAttributes& titleTextAttributes() const { return m_titleTextAttributes; }
    void setTitleTextAttributes(TextAttributes);
    NavigationBarBackground* backgroundView() const { return m_background.get(); }
    // The label that shows the top item's title (hidden while it has a title view).
    Label* titleLabel() const { return m_titleLabel.get(); }

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override { return { size.width, Height }; }

private:
    friend class NavigationItem;
    void itemDidChange(NavigationItem*);
    void forgetItem(NavigationItem*);
    void attach(NavigationItem*);
    void detach(NavigationItem*);
    // Puts the top item's views into the bar, taking away those of other items.
    void showTopItem();
    double margin() const;

    std::vector<NavigationItem*> m_items; // owned by their screens
    std::shared_ptr<NavigationBarBackground> m_background;
    std::shared_ptr<Label> m_titleLabel;
    std::vector<std::shared_ptr<View>> m_itemViews; // the views of the top item now in the bar
    std::shared_ptr<View> m_leftView;
    std::shared_ptr<View> m_rightView;
    std::shared_ptr<View> m_titleView;
    std::optional<Color> m_barTintColor;
    bool m_translucent = true;
    TextAttributes m_titleTextAttributes;
};

}
