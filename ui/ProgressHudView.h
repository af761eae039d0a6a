#pragma once

#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <string>

class ProgressHudView;

// Told when a HUD has finished hiding.
class ProgressHudViewDelegate {
public:
    virtual ~ProgressHudViewDelegate() = default;
    virtual void hudWasHidden(ProgressHudView&) { }
};

// A floating progress panel over an area of a screen: an indicator (the platform spinner, a custom
// view, or none), a main label (one line) and a details label (wrapping), stacked and centred in a
// rounded panel of the panel colour. The HUD view itself covers the area it is placed over (its
// frame is set by the owner); the panel sits at its centre, moved by yOffset. Showing and hiding
// fade the view over AnimationDuration; a show during a running hide takes the HUD back. When a
// hide has ended the HUD is hidden and its delegate is told. Main thread.
class ProgressHudView : public kit::View {
public:
    // Numbered as the screens pass them.
    enum Mode : int {
        Indeterminate = 0,
        CustomView = 4,
        Text = 5,
    };
    enum class Animation {
        Fade,
        Zoom,
        ZoomOut,
        ZoomIn,
    };
    static constexpr double AnimationDuration = 0.3;
    static constexpr double LabelSpacing = 4;

    ProgressHudView();

    Mode mode() const { return m_mode; }
    void setMode(Mode);
    const std::shared_ptr<kit::View>& customView() const { return m_customView; }
    void setCustomView(std::shared_ptr<kit::View>);
    std::optional<std::string> labelText() const { return m_label->text(); }
    void setLabelText(std::optional<std::string>);
    std::optional<std::string> detailsLabelText() const { return m_detailsLabel->text(); }
    void setDetailsLabelText(std::optional<std::string>);
    kit::Label& label() const { return *m_label; }
    kit::Label& detailsLabel() const { return *m_detailsLabel; }
    // The panel's colour.
    std::optional<kit::Color> color() const { return m_panel->backgroundColor(); }
    void setColor(std::optional<kit::Color> c) { m_panel->setBackgroundColor(c); }
    double margin() const { return m_margin; }
    void setMargin(double);
    double yOffset() const { return m_yOffset; }
    void setYOffset(double);
    Animation animationType() const { return m_animationType; }
    void setAnimationType(Animation a) { m_animationType = a; }
    std::shared_ptr<ProgressHudViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ProgressHudViewDelegate> d) { m_delegate = std::move(d); }
    // The panel, in the HUD's coordinates after layout.
    const kit::View& panel() const { return *m_panel; }

    void show(bool animated);
    void hide(bool animated);
    bool isShowing() const { return m_showing; }

    void layoutSubviews() override;

private:
    void updateIndicator();
    void finishHiding();

    Mode m_mode = Indeterminate;
    Animation m_animationType = Animation::Fade;
    double m_margin = 20;
    double m_yOffset = 0;
    bool m_showing = false;
    // Counts shows and hides, so that the end of a hide that a later show took back does nothing.
    unsigned long m_transitions = 0;
    std::weak_ptr<ProgressHudViewDelegate> m_delegate;
    std::shared_ptr<kit::View> m_panel = std::make_shared<kit::View>();
    std::shared_ptr<kit::ActivityIndicatorView> m_spinner = std::make_shared<kit::ActivityIndicatorView>(kit::ActivityIndicatorView::Style::WhiteLarge);
    std::shared_ptr<kit::View> m_customView;
    std::shared_ptr<kit::Label> m_label = std::make_shared<kit::Label>();
    std::shared_ptr<kit::Label> m_detailsLabel = std::make_shared<kit::Label>();
};
