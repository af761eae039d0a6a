/*
 * Each setter stores its value and then calls changed, which tells the bar holding the item, if
 * there is one. The value must be stored first, because the bar reads it back from the item during
 * that call.
 */
#include "kit/ui/NavigationItem.h"

#include "kit/ui/NavigationBar.h"

namespace kit {

NavigationItem::~NavigationItem()
{
    if (m_bar)
        m_bar->forgetItem(this);
}

void NavigationItem::changed()
{
    if (m_bar)
        m_bar->itemDidChange(this);
}

void NavigationItem::setTitle(std::optional<std::string> title)
{
    m_title = std::move(title);
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view)
{
    m_titleView = std::move(view);
    changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    m_left = std::move(item);
    changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    m_right = std::move(item);
    changed();
}

}
