#pragma once

#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {

class ActivityIndicatorView;
class Label;
class ProgressHud;

enum class ProgressHudMode {
    Indeterminate, // a spinner
    Determinate, // a progress value
    CustomView, // the custom view
    Text, // the labels only
};

enum class ProgressHudAnimation {
    Fade,
    Zoom,
};

class ProgressHudDelegate {
public:
    virtual ~ProgressHudDelegate() = default;
    // The HUD has finished hiding (and left its superview, when it was told to).
    virtual void hudWasHidden(ProgressHud&) { }
};

// A floating panel over a view (covering it, so the view takes no touches while it shows) with a
// spinner, a progress value or a custom view, a main label (one line) and a details label
// (wrapping), stacked and centred, the panel offset from the centre by xOffset and yOffset.
// Shown and hidden with a fade (or zoom) of AnimationDuration in virtual time; a hide may be
// delayed, and a later show or hide cancels a delayed one. Main thread.
class ProgressHud : public View {
public:
    static constexpr double AnimationDuration = 0.3;
    // Between the elements of the panel.
    static constexpr double Padding = 4;

    // As large as the view's bounds; not yet added nor shown.
    explicit ProgressHud(const View& coveredView);
    explicit ProgressHud(const Rect& frame);
    ~ProgressHud() override;

    // Makes a HUD over the view, adds it and shows it.
    static std::shared_ptr<ProgressHud> showHUDAddedTo(View&, bool animated);
    // Hides the topmost HUD of the view (removing it when hidden); false when it has none.
    static bool hideHUDForView(View&, bool animated);
    static std::shared_ptr<ProgressHud> HUDForView(View&);

    ProgressHudMode mode() const { return m_mode; }
    void setMode(ProgressHudMode);
    const std::optional<std::string>& labelText() const { return m_labelText; }
    void setLabelText(std::optional<std::string>);
    const std::optional<std::string>& detailsLabelText() const { return m_detailsLabelText; }
    void setDetailsLabelText(std::optional<std::string>);
    Label& label() const { return *m_label; }
    Label& detailsLabel() const { return *m_detailsLabel; }
    // The panel's colour.
    const Color& color() const { return m_color; }
    void setColor(const Color&);
    const std::shared_ptr<View>& customView() const { return m_customView; }
    void setCustomView(std::shared_ptr<View>);
    double margin() const { return m_margin; }
    void setMargin(double);
    double xOffset() const { return m_xOffset; }
    void setXOffset(double);
    double yOffset() const { return m_yOffset; }
    void setYOffset(double);
    double progress() const { return m_progress; }
    void setProgress(double p) { m_progress = p; }
    ProgressHudAnimation animationType() const { return m_animationType; }
    void setAnimationType(ProgressHudAnimation a) { m_animationType = a; }
    bool removeFromSuperViewOnHide() const { return m_removeFromSuperViewOnHide; }
    void setRemoveFromSuperViewOnHide(bool r) { m_removeFromSuperViewOnHide = r; }
    std::shared_ptr<ProgressHudDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ProgressHudDelegate> d) { m_delegate = std::move(d); }

    // The panel that floats in the middle.
    View& panel() const { return *m_panel; }
    bool isShowing() const { return m_showing; }

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);

    void layoutSubviews() override;
    std::vector<std::string> dumpAttributes() const override;

private:
    void finishHiding(unsigned long serial);
    void updateIndicator();
    View* indicator() const;

    ProgressHudMode m_mode = ProgressHudMode::Indeterminate;
    std::optional<std::string> m_labelText;
    std::optional<std::string> m_detailsLabelText;
    Color m_color = Color::colorWithWhite(0, 0.8);
    std::shared_ptr<View> m_customView;
    double m_margin = 20;
    double m_xOffset = 0;
    double m_yOffset = 0;
    double m_progress = 0;
    ProgressHudAnimation m_animationType = ProgressHudAnimation::Fade;
    bool m_removeFromSuperViewOnHide = false;
    bool m_showing = false;
    // Counts shows and hides, so a hide's end that a later call overtook does nothing.
    unsigned long m_serial = 0;
    std::weak_ptr<ProgressHudDelegate> m_delegate;
    std::shared_ptr<View> m_panel;
    std::shared_ptr<ActivityIndicatorView> m_spinner;
    std::shared_ptr<Label> m_label;
    std::shared_ptr<Label> m_detailsLabel;
};

}
