#pragma once

#include "kit/ui/ButtonPanelView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class AlertView;
class Label;

// What an alert tells its delegate; every operation is optional.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    // A button was tapped (the alert then closes).
    virtual void clickedButtonAtIndex(AlertView&, long /*buttonIndex*/) { }
    virtual void willDismissWithButtonIndex(AlertView&, long /*buttonIndex*/) { }
    virtual void didDismissWithButtonIndex(AlertView&, long /*buttonIndex*/) { }
};

// A centred card with a title, a message and buttons over the dimmed key window. The cancel button
// (when given) has index 0, the other buttons follow in order; two buttons sit side by side, any
// other number one under the other. Tests find shown alerts with visibleAlertViews and tap with
// tapButtonAtIndex. Main thread.
class AlertView : public ButtonPanelView {
public:
    static constexpr double Width = 270;

    AlertView(std::optional<std::string> title, std::optional<std::string> message, std::weak_ptr<AlertViewDelegate>, std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles);
    ~AlertView() override;

    std::optional<std::string> title() const;
    void setTitle(std::optional<std::string>);
    std::optional<std::string> message() const;
    void setMessage(std::optional<std::string>);
    std::shared_ptr<AlertViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> d) { m_delegate = std::move(d); }
    // -1 when there are no other buttons.
    long firstOtherButtonIndex() const;

    // Over the key window; a shown alert is not shown twice.
    void show();
    static std::vector<std::shared_ptr<AlertView>> visibleAlertViews() { return visiblePanels<AlertView>(); }

    void layoutSubviews() override;

protected:
    void tellClicked(long) override;
    void tellWillDismiss(long) override;
    void tellDidDismiss(long) override;

private:
    std::weak_ptr<AlertViewDelegate> m_delegate;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Label> m_messageLabel;
};

}
