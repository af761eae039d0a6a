/*
 * Adds an agreement line and its button to the verify-code form and centres them at the bottom of
 * the panel. The inherited layout runs first and sizes the form for three rows, then placeForm is
 * called again with the four-row sizes, so the later call has to stay last. Both texts are
 * measured on each layout pass, which lets a controller change them after construction.
 */
#include "signin/RegisterView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "ui/FontAdditional.h"

namespace {

// The table height gives four rows 176 / 4 = 44 each and leaves 240 - 176 = 64 of the holder
// outside the table.
constexpr double RegisterHolderHeight = 240;
constexpr double RegisterTableHeight = 176;
constexpr double FontSize = 10;
// The button is this much taller than its title; the label's bottom sits this far below its top.
constexpr double ButtonExtraHeight = 20;
constexpr double LabelOverlap = 5;

}

RegisterView::RegisterView()
    : m_agreementLabel(std::make_shared<kit::Label>())
    , m_serviceAgreementButton(std::make_shared<kit::Button>(kit::ButtonType::Custom))
{
    m_agreementLabel->setFont(FontAdditional::defaultFontWithSize(FontSize));
    m_agreementLabel->setTextColor(kit::Color::whiteColor());
    m_agreementLabel->setTextAlignment(kit::TextAlignment::Center);

    m_serviceAgreementButton->setTitle(kit::localizedString("service_agreement"), kit::ControlStateNormal);
    m_serviceAgreementButton->setTitleColor(kit::Color::colorWithHexRGB(AgreementColor), kit::ControlStateNormal);
    m_serviceAgreementButton->titleLabel()->setFont(FontAdditional::defaultFontWithSize(FontSize));

    contentView().addSubview(m_agreementLabel);
    contentView().addSubview(m_serviceAgreementButton);
}

void RegisterView::layoutSubviews()
{
    ResetPasswordView::layoutSubviews();
    placeForm(RegisterHolderHeight, RegisterTableHeight);
    double width = contentView().bounds().width();
    double height = contentView().bounds().height();
    auto title = m_serviceAgreementButton->titleLabel()->sizeThatFits({ 0, 0 });
    double buttonHeight = title.height + ButtonExtraHeight;
    m_serviceAgreementButton->setFrame({ (width - title.width) / 2, height - buttonHeight, title.width, buttonHeight });
    auto label = m_agreementLabel->sizeThatFits({ 0, 0 });
    // With a panel 300 high and both texts 12 high, the button is 32 high and starts at 268; the
    // label starts at 268 + 5 - 12 = 261 and ends at 273.
    m_agreementLabel->setFrame({ (width - label.width) / 2, m_serviceAgreementButton->frame().y() + LabelOverlap - label.height, label.width, label.height });
}
