#pragma once

#include "ui/BasePresentView.h"

#include <memory>
#include <string>

namespace kit {
class ImageView;
class Label;
}

// The blue banner of the notice queue: an icon and a white text in a strip that slides down from
// above the top edge (1.0 s), stays, and slides back up while fading out (1.0 s). Unlike the other
// popups it neither dims the screen nor takes touches: the overlay and everything in it let touches
// through to the app below, and a tap never dismisses it. The strip's height follows the text
// (wrapped to the width left beside the icon), plus 13 points above and below and the 20 points of
// the status bar. The text is plain text.
//
// Lifetime: made once with std::make_shared by the notice queue, after the window has become key
// (its overlay takes the key window's bounds). Between notices it is in no view. Main thread only.
class TopNoticeView : public BasePresentView {
public:
    static constexpr double AnimationDuration = 1.0;
    static constexpr double StripAlpha = 0.95;

    TopNoticeView();

    kit::ImageView& iconImageView() const { return *m_iconImageView; }
    kit::Label& infoLabel() const { return *m_infoLabel; }
    const std::string& infoString() const { return m_infoString; }
    // Stores the text, shows it in the label and asks for a layout.
    void setInfoString(std::string infoString);

    // (0, 0, screen width, text height + 46).
    kit::Rect contentFrame() const override;
    void layoutSubviews() override;

    using BasePresentView::dismissAnimated;
    using BasePresentView::presentAnimated;
    // Slides the strip in from one overlay height above its place and fades it to 0.95; the
    // completion runs when the slide has ended.
    void presentAnimated(bool animated, Handler animation, Handler completion, kit::View* inView) override;
    // Slides the strip back up and fades it out; the caller's completion runs when the slide has
    // ended, before the banner leaves its superview; it runs also when the banner was already taken
    // off screen by an earlier dismissal.
    void dismissAnimated(bool animated, Handler animation, Handler completion) override;

protected:
    // Adds the banner as the last subview of the view or of the key window and puts the strip one
    // overlay height above its place.
    void preparePresent(kit::View* inView) override;

private:
    // Left and right margin: 5 on screens 480 or 568 points high, else 7.5.
    static double margin();
    double iconWidth() const;

    std::shared_ptr<kit::ImageView> m_iconImageView;
    std::shared_ptr<kit::Label> m_infoLabel;
    std::string m_infoString;
};
