#pragma once

#include "kit/ui/Font.h"
#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class Button;
class Window;

// What alerts and action sheets share: a cover over a whole window (dimming it and taking its
// touches) holding a panel of buttons, known by index. While shown the panel is kept alive by its
// window, or by the list of shown panels when it is shown without one. A tap on an enabled button
// tells the subclass's delegate the button's index and then closes the panel (will-dismiss, then
// did-dismiss, at once). Main thread.
class ButtonPanelView : public View {
public:
    ~ButtonPanelView() override;

    // Returns the new button's index.
    long addButtonWithTitle(std::string title);
    long numberOfButtons() const { return static_cast<long>(m_buttons.size()); }
    std::optional<std::string> buttonTitleAtIndex(long index) const;
    // None past the end.
    Button* buttonAtIndex(long index) const;
    // -1 when there is none.
    long cancelButtonIndex() const { return m_cancelButtonIndex; }
    void setCancelButtonIndex(long index) { m_cancelButtonIndex = index; }
    // One font for every button.
    void setFont(const Font&);

    bool isVisible() const { return m_visible; }
    // Closes the panel as if the button had been chosen, without telling of a click.
    void dismissWithClickedButtonIndex(long index, bool animated);
    // A finger's tap on the button at the index; nothing for a disabled or missing button.
    void tapButtonAtIndex(long index);

protected:
    ButtonPanelView();

    View& panel() const { return *m_panel; }
    const std::vector<std::shared_ptr<Button>>& buttons() const { return m_buttons; }
    // Puts the panel over the window (the key window when null) and records it as shown.
    void present(Window*);
    // The shown panels of one kind, oldest first.
    template<typename T>
    static std::vector<std::shared_ptr<T>> visiblePanels()
    {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& view : visibleViews()) {
            if (auto typed = std::dynamic_pointer_cast<T>(view))
                out.push_back(std::move(typed));
        }
        return out;
    }
    // The delegate calls of the subclass.
    virtual void tellClicked(long index) = 0;
    virtual void tellWillDismiss(long index) = 0;
    virtual void tellDidDismiss(long index) = 0;
    // Each new button, for the subclass's look.
    virtual void styleButton(Button&);

private:
    static std::vector<std::shared_ptr<View>> visibleViews();
    void buttonTapped(Button*);

    std::shared_ptr<View> m_panel;
    std::vector<std::shared_ptr<Button>> m_buttons;
    long m_cancelButtonIndex = -1;
    bool m_visible = false;
};

}
