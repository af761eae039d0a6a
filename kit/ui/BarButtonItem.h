#pragma once

#include "kit/ui/TargetActionList.h"
#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {

class Button;

// A button of a navigation bar: a custom view of the screen's own, or a plain text button that
// the item makes for its title and that calls the item's action. Items are shared objects: two
// navigation items may show the same item.
class BarButtonItem {
public:
    enum class Style {
        Plain,
        Bordered,
        Done,
    };
    using Action = TargetActionList<BarButtonItem>::Action;

    explicit BarButtonItem(std::shared_ptr<View> customView);
    BarButtonItem(std::string title, Style, const void* target, std::string action, Action);
    virtual ~BarButtonItem() = default;
    BarButtonItem(const BarButtonItem&) = delete;
    BarButtonItem& operator=(const BarButtonItem&) = delete;

    const std::shared_ptr<View>& customView() const { return m_customView; }
    void setCustomView(std::shared_ptr<View>);
    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string>);
    Style style() const { return m_style; }
    // Also enables or disables a custom view that is a control, and the title button.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool);
    long tag() const { return m_tag; }
    void setTag(long t) { m_tag = t; }

    // The view the bar shows: the custom view, else the title button.
    std::shared_ptr<View> view();
    // Runs the item's action, as a tap on its title button does.
    void sendAction();

private:
    std::shared_ptr<View> m_customView;
    std::shared_ptr<Button> m_titleButton;
    std::optional<std::string> m_title;
    Style m_style = Style::Plain;
    bool m_enabled = true;
    long m_tag = 0;
    TargetActionList<BarButtonItem> m_targets;
};

}
