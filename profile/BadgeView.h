#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

#include <memory>

// An image with a small white count centred on it. The owner writes the count and hides or shows
// the badge; the badge sets no limit of its own.
class BadgeView : public kit::ImageView {
public:
    explicit BadgeView(std::shared_ptr<const kit::Image> image);

    kit::Label& countLabel() const { return *m_countLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_countLabel = std::make_shared<kit::Label>();
};
