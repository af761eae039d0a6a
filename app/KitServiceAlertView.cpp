/*
 * Presents a service alert through the UI kit and passes the button tap back to the service's
 * handler. The factory makes the alerts; show() creates the kit alert and a delegate that leads
 * back to the service alert.
 */
#include "app/KitServiceAlertView.h"

#include "kit/ui/AlertView.h"

#include <algorithm>

// Hands the tap to the service alert; holds it weakly, since the service alert owns the delegate.
class KitServiceAlertView::Delegate : public kit::AlertViewDelegate {
public:
    explicit Delegate(std::weak_ptr<KitServiceAlertView> owner)
        : m_owner(std::move(owner))
    {
    }
    void clickedButtonAtIndex(kit::AlertView&, long buttonIndex) override
    {
        auto owner = m_owner.lock();
        // The tap is dropped when the service alert is gone or was given no handler.
        if (owner && owner->m_clicked)
            owner->m_clicked(*owner, buttonIndex);
    }

private:
    std::weak_ptr<KitServiceAlertView> m_owner;
};

ServiceAlertView::Factory KitServiceAlertView::factory()
{
    return [](std::optional<std::string> message, std::string buttonTitle, ClickHandler clicked) -> std::shared_ptr<ServiceAlertView> {
        return std::make_shared<KitServiceAlertView>(std::move(message), std::move(buttonTitle), std::move(clicked));
    };
}

KitServiceAlertView::KitServiceAlertView(std::optional<std::string> message, std::string buttonTitle, ClickHandler clicked)
    : m_message(std::move(message))
    , m_buttonTitle(std::move(buttonTitle))
    , m_clicked(std::move(clicked))
{
}

void KitServiceAlertView::show()
{
    auto visible = kit::AlertView::visibleAlertViews();
    // m_alertView stays set after its alert is dismissed, so being non-null is not enough. One
    // still on screen only gets the new message; otherwise a new one is built.
    if (m_alertView && std::find(visible.begin(), visible.end(), m_alertView) != visible.end()) {
        m_alertView->setMessage(m_message);
        return;
    }
    // Made here and not in the constructor, where weak_from_this() would still be empty.
    if (!m_delegate)
        m_delegate = std::make_shared<Delegate>(weak_from_this());
    m_alertView = std::make_shared<kit::AlertView>(std::nullopt, m_message, m_delegate, m_buttonTitle, std::vector<std::string> {});
    m_alertView->show();
}
