/*
 * Shows the top one of a stack of navigation items. A change of the top item, or of what it holds,
 * ends in showTopItem, which exchanges the item views, sets the title and asks for a layout;
 * layoutSubviews then places everything. Bar and item point at each other without owning, so
 * whichever is destroyed first clears the link on the other side.
 */
#include "kit/ui/NavigationBar.h"

#include "kit/ui/ImageView.h"

#include <algorithm>

namespace kit {

NavigationBarBackground::NavigationBarBackground()
{
    setUserInteractionEnabled(false);
    auto shadow = std::make_shared<ImageView>();
    shadow->setBackgroundColor(Color::colorWithWhite(0, 0.3));
    // The bar's layoutSubviews reaches the shadow as the first subview, so it must stay the first
    // one added.
    addSubview(shadow);
}

NavigationBar::NavigationBar()
    : View(Rect { 0, 0, 320, Height })
    , m_background(std::make_shared<NavigationBarBackground>())
    , m_titleLabel(std::make_shared<Label>())
{
    addSubview(m_background);
    m_titleLabel->setFont(Font::boldSystemFontOfSize(17));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setHidden(true);
    addSubview(m_titleLabel);
}

NavigationBar::~NavigationBar()
{
    for (auto* item : m_items)
        item->m_bar = nullptr;
}

void NavigationBar::attach(NavigationItem* item)
{
    // An item belongs to one bar at a time: the other bar drops it from its stack, and shows its
    // next item if this one was on top.
    if (item->m_bar && item->m_bar != this)
        item->m_bar->forgetItem(item);
    item->m_bar = this;
}

void NavigationBar::detach(NavigationItem* item)
{
    // Callers change m_items first. An item that is still in it, pushed twice or kept by setItems,
    // keeps its bar.
    if (std::count(m_items.begin(), m_items.end(), item) == 0 && item->m_bar == this)
        item->m_bar = nullptr;
}

void NavigationBar::pushNavigationItem(NavigationItem* item, bool)
{
    if (!item)
        return;
    attach(item);
    m_items.push_back(item);
    showTopItem();
}

void NavigationBar::popNavigationItem(bool)
{
    if (m_items.empty())
        return;
    NavigationItem* item = m_items.back();
    m_items.pop_back();
    detach(item);
    showTopItem();
}

void NavigationBar::setItems(std::vector<NavigationItem*> items, bool)
{
    // New items are attached before old ones are detached, so an item in both lists stays linked:
    // going from {A, B} to {A}, A is still found in m_items and only B loses its bar.
    auto old = std::move(m_items);
    m_items.clear();
    for (auto* item : items) {
        if (item) {
            attach(item);
            m_items.push_back(item);
        }
    }
    for (auto* item : old)
        detach(item);
    showTopItem();
}

void NavigationBar::forgetItem(NavigationItem* item)
{
    // Asked before the erase, which takes out every entry of the item. The item's destructor comes
    // through here too, so no entry may be left when showTopItem reads the top.
    bool wasTop = topItem() == item;
    std::erase(m_items, item);
    item->m_bar = nullptr;
    if (wasTop)
        showTopItem();
}

void NavigationBar::itemDidChange(NavigationItem* item)
{
    if (item == topItem())
        showTopItem();
}

void NavigationBar::setBarTintColor(std::optional<Color> color)
{
    m_barTintColor = color;
    setNeedsDisplay();
}

void NavigationBar::setTitleTextAttributes(TextAttributes attributes)
{
    m_titleTextAttributes = std::move(attributes);
    showTopItem();
}

void NavigationBar::showTopItem()
{
    NavigationItem* item = topItem();
    std::shared_ptr<View> left = item && item->leftBarButtonItem() ? item->leftBarButtonItem()->view() : nullptr;
    std::shared_ptr<View> right = item && item->rightBarButtonItem() ? item->rightBarButtonItem()->view() : nullptr;
    std::shared_ptr<View> title = item ? item->titleView() : nullptr;
    std::vector<std::shared_ptr<View>> wanted;
    for (const auto& v : { left, right, title }) {
        if (v)
            wanted.push_back(v);
    }
    // A view that has meanwhile moved to another superview is left there, and one that the new top
    // item also uses stays in place.
    for (const auto& v : m_itemViews) {
        if (std::find(wanted.begin(), wanted.end(), v) == wanted.end() && v->superview() == this)
            v->removeFromSuperview();
    }
    for (const auto& v : wanted) {
        if (v->superview() != this)
            addSubview(v);
    }
    m_itemViews = std::move(wanted);
    m_leftView = left;
    m_rightView = right;
    m_titleView = title;

    m_titleLabel->setFont(m_titleTextAttributes.font.value_or(Font::boldSystemFontOfSize(17)));
    m_titleLabel->setTextColor(m_titleTextAttributes.color.value_or(Color::blackColor()));
    m_titleLabel->setText(item ? item->title() : std::nullopt);
    m_titleLabel->setHidden(!item || title || !item->title());
    setNeedsLayout();
}

double NavigationBar::margin() const
{
    return bounds().width() >= 414 ? 20 : 16;
}

void NavigationBar::layoutSubviews()
{
    Rect b = bounds();
    // The background reaches up under the status bar.
    m_background->setFrame({ 0, -20, b.width(), b.height() + 20 });
    // The frame is in the background's coordinates, which start 20 points above the bar: for a bar
    // 44 high, y is 64, level with the bar's bottom edge.
    if (!m_background->subviews().empty())
        m_background->subviews().front()->setFrame({ 0, b.height() + 20, b.width(), 0.5 });

    double m = margin();
    double leftEdge = m;
    double rightEdge = b.width() - m;
    if (m_leftView) {
        Rect f = m_leftView->frame();
        m_leftView->setFrame({ m, (b.height() - f.height()) / 2, f.width(), f.height() });
        leftEdge = m + f.width();
    }
    if (m_rightView) {
        Rect f = m_rightView->frame();
        m_rightView->setFrame({ b.width() - m - f.width(), (b.height() - f.height()) / 2, f.width(), f.height() });
        rightEdge = b.width() - m - f.width();
    }
    if (m_titleView) {
        // A title view keeps its size and the middle of the bar; unlike the label, it is not
        // fitted between the side views.
        Rect f = m_titleView->frame();
        m_titleView->setFrame({ (b.width() - f.width()) / 2, (b.height() - f.height()) / 2, f.width(), f.height() });
    } else if (!m_titleLabel->isHidden()) {
        Size s = m_titleLabel->sizeThatFits({});
        // The title is centred in the bar, then pushed aside or narrowed to stay between the side
        // views. In a bar 320 wide with a left view of 60 and a right one of 100, the edges are 76
        // and 204: a title 100 wide would start at 110 but is moved to 104, and one 200 wide is
        // cut to 128 and starts at 76. The inner max keeps clamp's upper bound from falling below
        // its lower one, which would be undefined.
        double width = std::min(s.width, std::max(0.0, rightEdge - leftEdge));
        double x = std::clamp((b.width() - width) / 2, leftEdge, std::max(leftEdge, rightEdge - width));
        m_titleLabel->setFrame({ x, (b.height() - s.height) / 2, width, s.height });
    }
}

}
