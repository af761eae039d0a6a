#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/PanGestureRecognizer.h"

#include <cstdint>
#include <memory>
#include <vector>

// Told which letter of an initial-letter strip is under the finger; optional.
class SelectInitialViewDelegate {
public:
    virtual ~SelectInitialViewDelegate() = default;
    virtual void selectInitialViewSelectedButton(int64_t /*index*/) { }
};

// A narrow column of initial letters under a small icon: a 10-point icon row, then one 15-point
// square per letter button. A touch or a slide on it reports the index of the letter under the
// finger; it keeps no selection. The caller makes the letter buttons and gives the strip its frame
// (getViewWidth x getViewHeight).
class SelectinitialView : public kit::View {
public:
    static constexpr double IconHeight = 10;
    static constexpr double RowHeight = 15;

    explicit SelectinitialView(const kit::Rect& frame = {});

    std::shared_ptr<SelectInitialViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<SelectInitialViewDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return m_buttons; }
    // Removes the old buttons and adds these, with their own touch handling off so that every
    // touch reaches the strip.
    void setButtons(std::vector<std::shared_ptr<kit::Button>>);
    kit::ImageView& iconImageView() const { return *m_iconImageView; }

    double getViewHeight() const;
    double getViewWidth() const { return 30; }

    void layoutSubviews() override;
    void touchesBegan(const kit::TouchSet&, const kit::Event*) override;

private:
    void handlePan(kit::PanGestureRecognizer&);
    void report(double yInStrip);

    std::weak_ptr<SelectInitialViewDelegate> m_delegate;
    std::vector<std::shared_ptr<kit::Button>> m_buttons;
    std::shared_ptr<kit::ImageView> m_iconImageView;
    std::shared_ptr<kit::PanGestureRecognizer> m_pan = std::make_shared<kit::PanGestureRecognizer>();
};
