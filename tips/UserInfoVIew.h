#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <memory>

// A user's round 30-point avatar with the name beside it, centred vertically. Main thread.
class UserInfoVIew : public kit::View {
public:
    UserInfoVIew();

    const std::shared_ptr<kit::Label>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<kit::ImageView>& photoImageView() const { return m_photoImageView; }
    double nameToPhotoSpace() const { return m_nameToPhotoSpace; }
    void setNameToPhotoSpace(double space);

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_nameLabel;
    std::shared_ptr<kit::ImageView> m_photoImageView;
    double m_nameToPhotoSpace = 0;
};
