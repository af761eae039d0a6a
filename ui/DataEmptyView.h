#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {
class Control;
}
class DataEmptyView;
class LargeClickZoneButton;

// Told of the taps on an empty view's buttons; both optional.
class RefreshDataEmptyViewDelegate {
public:
    virtual ~RefreshDataEmptyViewDelegate() = default;
    // The login button of an EmptyLoginView.
    virtual void refreshDataEmptyViewViewDidTappedToLogin(DataEmptyView&) { }
    virtual void refreshDataEmptyViewViewDidTappedToRefresh(DataEmptyView&) { }
};

// What a list screen shows in place of content it does not have: an optional picture, one line of
// text and a refresh button, gathered about two fifths of the height (half of it, or three fifths
// without the button, when there is a picture). The owner alone shows and hides it. `title` is the
// screen's empty message; the owner may write another text straight into titleLabel for a while
// (a failure) and later put the title back. Main thread.
class DataEmptyView : public kit::View {
public:
    explicit DataEmptyView(const kit::Rect& frame = {});

    std::shared_ptr<RefreshDataEmptyViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RefreshDataEmptyViewDelegate> d) { m_delegate = std::move(d); }
    kit::Label& titleLabel() const { return *m_titleLabel; }
    kit::ImageView& imageView() const { return *m_imageView; }
    LargeClickZoneButton& refreshButton() const { return *m_refreshButton; }

    const std::optional<std::string>& title() const { return m_title; }
    // Stores the title and shows it in the label.
    void setTitle(std::optional<std::string>);
    const kit::Color& titleLabelColor() const { return m_titleLabelColor; }
    void setTitleLabelColor(const kit::Color&);
    // Added to the view's height in the layout; takes effect at the next layout pass.
    double yOffset() const { return m_yOffset; }
    void setYOffset(double offset);

    void refreshButtonClick(kit::Control*);

    void layoutSubviews() override;

private:
    std::weak_ptr<RefreshDataEmptyViewDelegate> m_delegate;
    std::shared_ptr<kit::Label> m_titleLabel = std::make_shared<kit::Label>();
    std::shared_ptr<kit::ImageView> m_imageView = std::make_shared<kit::ImageView>();
    std::shared_ptr<LargeClickZoneButton> m_refreshButton;
    std::optional<std::string> m_title;
    kit::Color m_titleLabelColor = kit::Color::whiteColor();
    double m_yOffset = 0;
};
