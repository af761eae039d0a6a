#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {
class ImageView;
}
class LargeClickZoneButton;

// One photo of the post editor's strip: the photo filling the cell (aspect fill, clipped) and a
// delete badge ("image_delete", touch area at least 44 x 44) 5 points in from the top and right
// edges. Main thread.
class CanDeleteImageView : public kit::View {
public:
    explicit CanDeleteImageView(const kit::Rect& frame = {});

    const std::shared_ptr<kit::ImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<LargeClickZoneButton>& deleteButton() const { return m_deleteButton; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::ImageView> m_imageView;
    std::shared_ptr<LargeClickZoneButton> m_deleteButton;
};
