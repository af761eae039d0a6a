/*
 * Keeps a bar item's title, enabled state and action in step with the view that shows them. The
 * title button is made on the first view() call that finds no custom view and is then reused, so
 * setters update it only if it exists.
 */
#include "kit/ui/BarButtonItem.h"

#include "kit/ui/Button.h"

namespace kit {

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView)
    : m_customView(std::move(customView))
{
}

BarButtonItem::BarButtonItem(std::string title, Style style, const void* target, std::string action, Action call)
    : m_title(std::move(title))
    , m_style(style)
{
    // The event mask 1 has to match the one sendAction() sends. An empty call registers nothing.
    if (call)
        m_targets.add(target, std::move(action), 1, std::move(call));
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view)
{
    m_customView = std::move(view);
    // Passes the item's enabled state on to the new view, if that is a control.
    setEnabled(m_enabled);
}

void BarButtonItem::setTitle(std::optional<std::string> title)
{
    m_title = std::move(title);
    if (m_titleButton) {
        m_titleButton->setTitle(m_title, ControlStateNormal);
        m_titleButton->sizeToFit();
    }
}

void BarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (auto* control = dynamic_cast<Control*>(m_customView.get()))
        control->setEnabled(enabled);
    if (m_titleButton)
        m_titleButton->setEnabled(enabled);
}

std::shared_ptr<View> BarButtonItem::view()
{
    if (m_customView)
        return m_customView;
    if (!m_titleButton) {
        m_titleButton = std::make_shared<Button>(ButtonType::System);
        m_titleButton->setTitle(m_title, ControlStateNormal);
        // The font comes before sizeToFit(), which has to measure the title in it.
        m_titleButton->titleLabel()->setFont(m_style == Style::Done ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(17));
        m_titleButton->sizeToFit();
        m_titleButton->setEnabled(m_enabled);
        m_titleButton->addTarget(this, "sendAction", ControlEventTouchUpInside, [this](Control&) { sendAction(); });
    }
    return m_titleButton;
}

void BarButtonItem::sendAction()
{
    if (m_enabled)
        m_targets.send(*this, 1);
}

}
