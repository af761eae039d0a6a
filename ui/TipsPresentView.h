#pragma once

#include "ui/BasePresentView.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {
class Button;
class Image;
class ImageView;
class Label;
}
class LargeClickZoneButton;

// A centred card popup: a close button at the top right, an icon, a bold title, a detail text and
// one wide action button. The owner adds the buttons' actions. The card is 250 points wide and as
// tall as its parts need (getcontentFrameHeight); it slides up to the centre of the popup.
class TipsPresentView : public BasePresentView {
public:
    TipsPresentView();
    explicit TipsPresentView(const kit::Rect& frame);

    LargeClickZoneButton& closeButton() const { return *m_closeButton; }
    kit::ImageView& iconImageView() const { return *m_iconImageView; }
    kit::Label& titleLabel() const { return *m_titleLabel; }
    kit::Label& detaiLabel() const { return *m_detaiLabel; }
    kit::Button& bottomButton() const { return *m_bottomButton; }

    // Each stores the value and shows it on its part.
    void setContentBGColor(const kit::Color&);
    void setBottomButtonBGColor(const kit::Color&);
    void setBottomButtonTitle(const std::string&);
    void setIconImage(std::shared_ptr<const kit::Image>);
    void setTitleString(const std::string&);
    void setDetailString(const std::string&);
    const std::optional<kit::Color>& contentBGColor() const { return m_contentBGColor; }
    const std::optional<kit::Color>& bottomButtonBGColor() const { return m_bottomButtonBGColor; }
    const std::optional<std::string>& bottomButtonTitle() const { return m_bottomButtonTitle; }
    const std::shared_ptr<const kit::Image>& iconImage() const { return m_iconImage; }
    const std::optional<std::string>& titleString() const { return m_titleString; }
    const std::optional<std::string>& detailString() const { return m_detailString; }

    // Lays the card's parts out and gives its height: the action button's bottom + 10.
    double getcontentFrameHeight() const;
    // Places the card's parts inside the 250-point card.
    void doLayout() const;

    void layoutSubviews() override;
    kit::Rect contentFrame() const override;

private:
    void build();

    std::shared_ptr<LargeClickZoneButton> m_closeButton;
    std::shared_ptr<kit::ImageView> m_iconImageView;
    std::shared_ptr<kit::Label> m_titleLabel;
    std::shared_ptr<kit::Label> m_detaiLabel;
    std::shared_ptr<kit::Button> m_bottomButton;
    std::shared_ptr<const kit::Image> m_iconImage;
    std::optional<std::string> m_bottomButtonTitle;
    std::optional<kit::Color> m_bottomButtonBGColor;
    std::optional<kit::Color> m_contentBGColor;
    std::optional<std::string> m_titleString;
    std::optional<std::string> m_detailString;
};
