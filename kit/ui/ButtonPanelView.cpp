/*
 * Shows a dimming cover with a panel of buttons and turns a button's tap into calls on the
 * subclass. Presenting puts the view into a window or, with none, leaves a strong reference in a
 * file-wide list; from then on m_visible is true and taps count. A tap runs from the button's
 * action to buttonTapped, which reports the click and then dismisses, taking the view out of both
 * window and list.
 */
#include "kit/ui/ButtonPanelView.h"

#include "kit/ui/Button.h"
#include "kit/ui/Window.h"

#include <algorithm>

namespace kit {

namespace {

// The shown panels. The strong reference is kept only for a panel shown without a window (no
// tree holds it then); a panel in a window lives as long as its window.
struct Shown {
    std::weak_ptr<View> view;
    std::shared_ptr<View> keptAlive;
};

std::vector<Shown>& shownPanels()
{
    // Allocated once and never destroyed, so a panel destroyed during program exit can still call
    // forget().
    static auto* shown = new std::vector<Shown>;
    return *shown;
}

void forget(const View* view)
{
    auto& shown = shownPanels();
    std::erase_if(shown, [&](const Shown& s) {
        // In the panel's destructor its weak reference has already expired, so the entry goes by
        // the first test; the pointer comparison serves a dismissal, where the panel is still
        // alive. With null, only expired entries go.
        auto live = s.view.lock();
        return !live || live.get() == view;
    });
}

}

ButtonPanelView::ButtonPanelView()
    : View(Rect {})
    , m_panel(std::make_shared<View>())
{
    setBackgroundColor(Color::colorWithWhite(0, 0.4));
    m_panel->setBackgroundColor(Color::colorWithWhite(0.97));
    m_panel->layer().setCornerRadius(6);
    m_panel->setClipsToBounds(true);
    addSubview(m_panel);
}

ButtonPanelView::~ButtonPanelView()
{
    forget(this);
}

long ButtonPanelView::addButtonWithTitle(std::string title)
{
    auto button = std::make_shared<Button>(ButtonType::System);
    button->setTitle(std::move(title), ControlStateNormal);
    button->setTitleColor(Color::colorWithRed(0, 122 / 255.0, 1), ControlStateNormal);
    button->setTitleColor(Color::lightGrayColor(), ControlStateDisabled);
    button->setBackgroundColor(Color::whiteColor());
    // Captures a plain this: a strong reference would make a cycle, as the panel owns the button
    // and the button owns this action.
    button->addTarget(this, "buttonTapped", ControlEventTouchUpInside, [this](Control& sender) { buttonTapped(dynamic_cast<Button*>(&sender)); });
    // Runs after the default colours, so a subclass can replace them, and before the button joins
    // m_buttons.
    styleButton(*button);
    m_panel->addSubview(button);
    m_buttons.push_back(std::move(button));
    setNeedsLayout();
    return numberOfButtons() - 1;
}

void ButtonPanelView::styleButton(Button&) { }

std::optional<std::string> ButtonPanelView::buttonTitleAtIndex(long index) const
{
    if (auto* button = buttonAtIndex(index))
        return button->titleForState(ControlStateNormal);
    return std::nullopt;
}

Button* ButtonPanelView::buttonAtIndex(long index) const
{
    if (index < 0 || index >= numberOfButtons())
        return nullptr;
    return m_buttons[static_cast<size_t>(index)].get();
}

void ButtonPanelView::setFont(const Font& font)
{
    // Reaches only the buttons added so far; the font is not remembered for later ones.
    for (auto& button : m_buttons)
        button->titleLabel()->setFont(font);
    setNeedsLayout();
}

void ButtonPanelView::present(Window* window)
{
    if (m_visible)
        return;
    // Held to the end of the method, so the raw window pointer taken from it stays valid.
    auto key = Window::keyWindow();
    if (!window)
        window = key.get();
    m_visible = true;
    Shown entry { weak_from_this(), nullptr };
    if (window) {
        setFrame(window->bounds());
        window->addSubview(sharedView());
    } else {
        entry.keptAlive = sharedView();
    }
    shownPanels().push_back(std::move(entry));
    setAlpha(0);
    View::animate(0.25, [this] { setAlpha(1); });
}

std::vector<std::shared_ptr<View>> ButtonPanelView::visibleViews()
{
    forget(nullptr);
    std::vector<std::shared_ptr<View>> out;
    for (const auto& s : shownPanels()) {
        if (auto live = s.view.lock())
            out.push_back(std::move(live));
    }
    return out;
}

void ButtonPanelView::dismissWithClickedButtonIndex(long index, bool)
{
    if (!m_visible)
        return;
    // Leaving the window or the list may drop the last other reference; this one keeps the object
    // alive until tellDidDismiss has returned.
    auto keep = sharedView();
    tellWillDismiss(index);
    m_visible = false;
    removeFromSuperview();
    forget(this);
    tellDidDismiss(index);
}

void ButtonPanelView::buttonTapped(Button* button)
{
    auto it = std::find_if(m_buttons.begin(), m_buttons.end(), [&](const auto& b) { return b.get() == button; });
    if (it == m_buttons.end() || !m_visible)
        return;
    long index = static_cast<long>(it - m_buttons.begin());
    auto keep = sharedView();
    // The subclass may dismiss the panel from this call; m_visible is then false and the dismissal
    // below does nothing, so the dismiss calls are not repeated.
    tellClicked(index);
    dismissWithClickedButtonIndex(index, true);
}

void ButtonPanelView::tapButtonAtIndex(long index)
{
    Button* button = buttonAtIndex(index);
    if (!button || !button->isEnabled() || !m_visible)
        return;
    button->sendActionsForControlEvents(ControlEventTouchUpInside);
}

}
