#pragma once

#include "kit/ui/CollectionViewCell.h"

#include <memory>
#include <string>

namespace kit {
class ImageView;
}
class CircleProgressView;

// One page of the picture viewer: the picture filling the cell, and over it a white 50-pt spinner
// while the picture arrives. Main thread.
class CollectionViewImageCell : public kit::CollectionViewCell {
public:
    static constexpr double SpinnerSide = 50;

    explicit CollectionViewImageCell(const kit::Rect& frame = {});

    const std::shared_ptr<kit::ImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<CircleProgressView>& indicatorView() const { return m_indicatorView; }
    // The address the page is loading now; a load that finishes for another one leaves the page alone.
    const std::string& pictureURL() const { return m_pictureURL; }
    void setPictureURL(std::string url) { m_pictureURL = std::move(url); }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::ImageView> m_imageView;
    std::shared_ptr<CircleProgressView> m_indicatorView;
    std::string m_pictureURL;
};
