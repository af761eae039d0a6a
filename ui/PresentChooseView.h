#pragma once

#include "ui/BasePresentView.h"

#include <memory>

namespace kit {
class Button;
class ImageView;
class Label;
}
class PresentChooseView;

// Told of a chooser's outcome; both optional. The delegate reads the value from the chooser.
class PresentChooseViewDelegate {
public:
    virtual ~PresentChooseViewDelegate() = default;
    // Done (or a row of a list) was tapped; called before the chooser starts to close.
    virtual void presentChooseViewDidChose(PresentChooseView&) { }
    // Cancel was tapped; called once the closing animation has ended.
    virtual void presentChooseViewDidCancel(PresentChooseView&) { }
};

// A bottom sheet: a 44-point head bar with "cancel", a title and "done" above a content view
// (chooseView) that a subclass supplies. It is as wide as the popup and as tall as head bar and
// content together, at most 85 % of the popup's height, resting on the bottom edge. The delegate
// is held weakly. Main thread.
class PresentChooseView : public BasePresentView {
public:
    PresentChooseView();
    explicit PresentChooseView(const kit::Rect& frame);

    std::shared_ptr<PresentChooseViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<PresentChooseViewDelegate> delegate) { m_delegate = std::move(delegate); }
    kit::ImageView& headView() const { return *m_headView; }
    kit::Label& titleLabel() const { return *m_titleLabel; }
    kit::Button& leftButton() const { return *m_leftButton; }
    kit::Button& rightButton() const { return *m_rightButton; }

    const std::shared_ptr<kit::View>& chooseView() const { return m_chooseView; }
    // Replaces the content view, gives it a white background and puts it in the panel.
    void setChooseView(std::shared_ptr<kit::View>);

    virtual double headViewHeight() const;
    // The content view's current frame size (zero without one).
    virtual kit::Size chooseViewSize() const;

    void leftButtonAction(kit::Button*);
    void rightButtonAction(kit::Button*);

    void layoutSubviews() override;
    kit::Rect contentFrame() const override;

private:
    void build();

    std::weak_ptr<PresentChooseViewDelegate> m_delegate;
    std::shared_ptr<kit::ImageView> m_headView;
    std::shared_ptr<kit::Label> m_titleLabel;
    std::shared_ptr<kit::Button> m_leftButton;
    std::shared_ptr<kit::Button> m_rightButton;
    std::shared_ptr<kit::View> m_chooseView;
};
