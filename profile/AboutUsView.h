#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {
class ImageView;
class Label;
}

// The about page's view on light grey: the app's icon with its top at 55 points, its name 20 points
// below, the version line ("version", a blank, the app's short version) 5 points below that, the
// copyright line 15 points above the bottom and the notice lines ("setting_apple_tips", at most two)
// with their bottom halfway between the version line and the copyright line. Every element at its
// fitted size, centred horizontally. Main thread.
class AboutUsView : public kit::View {
public:
    explicit AboutUsView(const kit::Rect& frame = {});
    ~AboutUsView() override;

    kit::ImageView& iconImageView() const { return *m_iconImageView; }
    kit::Label& nameLabel() const { return *m_nameLabel; }
    kit::Label& versionLabel() const { return *m_versionLabel; }
    kit::Label& tipsLabel() const { return *m_tipsLabel; }
    kit::Label& copyrightLabel() const { return *m_copyrightLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::ImageView> m_iconImageView;
    std::shared_ptr<kit::Label> m_nameLabel;
    std::shared_ptr<kit::Label> m_versionLabel;
    std::shared_ptr<kit::Label> m_tipsLabel;
    std::shared_ptr<kit::Label> m_copyrightLabel;
};
