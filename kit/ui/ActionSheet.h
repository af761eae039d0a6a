#pragma once

#include "kit/ui/ButtonPanelView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class ActionSheet;
class Label;

// What an action sheet tells its delegate; every operation is optional.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    // A button was tapped, or the dimmed area outside the sheet (with the cancel index); the sheet
    // then closes.
    virtual void clickedButtonAtIndex(ActionSheet&, long /*buttonIndex*/) { }
    virtual void willDismissWithButtonIndex(ActionSheet&, long /*buttonIndex*/) { }
    virtual void didDismissWithButtonIndex(ActionSheet&, long /*buttonIndex*/) { }
};

// A list of buttons at the bottom of the window, with an optional title. Indices follow the
// display order: the destructive button (when given) first, then the other buttons in order, the
// cancel button (when given) last, set a little apart. Main thread.
class ActionSheet : public ButtonPanelView {
public:
    ActionSheet(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate>, std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles);
    ~ActionSheet() override;

    std::optional<std::string> title() const;
    std::shared_ptr<ActionSheetDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> d) { m_delegate = std::move(d); }
    long destructiveButtonIndex() const { return m_destructiveButtonIndex; }
    // -1 when there are no other buttons.
    long firstOtherButtonIndex() const;

    // Over the view's window (the key window when the view is in none).
    void showInView(View*);
    static std::vector<std::shared_ptr<ActionSheet>> visibleActionSheets() { return visiblePanels<ActionSheet>(); }

    void layoutSubviews() override;
    void touchesEnded(const TouchSet&, const Event*) override;

protected:
    void tellClicked(long) override;
    void tellWillDismiss(long) override;
    void tellDidDismiss(long) override;

private:
    std::weak_ptr<ActionSheetDelegate> m_delegate;
    std::shared_ptr<Label> m_titleLabel;
    long m_destructiveButtonIndex = -1;
};

}
