#include "profile/AboutUsView.h"

#include "kit/base/AppInfo.h"
#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr const char* IconName = "setting_abount_us_icon";
constexpr const char* VersionKey = "version";
constexpr const char* TipsKey = "setting_apple_tips";
constexpr const char* CopyrightKey = "setting_copyright";
// The word for version, a blank and the app's short version.
constexpr const char* VersionFormat = "%@ %@";
constexpr double IconTop = 55;
constexpr double NameGap = 20;
constexpr double VersionGap = 5;
constexpr double CopyrightBottomMargin = 15;
constexpr double NameFontSize = 17;
constexpr double VersionFontSize = 12;
constexpr double TipsFontSize = 11;
constexpr double CopyrightFontSize = 9;
constexpr int TipsLines = 2;
constexpr double TipsAlpha = 0.4;
constexpr const char* CopyrightColor = "676979";
constexpr double CopyrightAlpha = 0.5;

std::shared_ptr<kit::Label> makeLabel(const std::string& text, double fontSize, const kit::Color& color)
{
    auto label = std::make_shared<kit::Label>();
    label->setFont(FontAdditional::defaultFontWithSize(fontSize));
    label->setTextColor(color);
    label->setText(text);
    return label;
}

constexpr double SideMargin = 15;

// The view at its fitted size within `width` (0: unbounded), centred on x with its top at y.
void place(kit::View& view, double centreX, double top, double width = 0)
{
    auto size = view.sizeThatFits({ width, 0 });
    // Half the fitted width goes to each side of the centre: centre 160 and width 100 give x =
    // 110.
    view.setFrame({ centreX - size.width / 2, top, size.width, size.height });
}

}

AboutUsView::AboutUsView(const kit::Rect& frame)
    : View(frame)
{
    setBackgroundColor(ColorAdditional::backgroundLightGrayColor());
    m_iconImageView = std::make_shared<kit::ImageView>(kit::Image::imageNamed(IconName));
    addSubview(m_iconImageView);
    m_nameLabel = makeLabel(kit::AppInfo::name(), NameFontSize, ColorAdditional::textBlackColor());
    addSubview(m_nameLabel);
    m_versionLabel = makeLabel(kit::format(VersionFormat, { kit::localizedString(VersionKey), kit::AppInfo::shortVersion() }), VersionFontSize, ColorAdditional::textBlackColor());
    addSubview(m_versionLabel);
    m_tipsLabel = makeLabel(kit::localizedString(TipsKey), TipsFontSize, ColorAdditional::textBlackColor().colorWithAlphaComponent(TipsAlpha));
    m_tipsLabel->setNumberOfLines(TipsLines);
    m_tipsLabel->setTextAlignment(kit::TextAlignment::Center);
    addSubview(m_tipsLabel);
    m_copyrightLabel = makeLabel(kit::localizedString(CopyrightKey), CopyrightFontSize, kit::Color::colorWithHexRGB(CopyrightColor).colorWithAlphaComponent(CopyrightAlpha));
    m_copyrightLabel->setNumberOfLines(1);
    addSubview(m_copyrightLabel);
}

AboutUsView::~AboutUsView() = default;

void AboutUsView::layoutSubviews()
{
    View::layoutSubviews();
    const auto bounds = this->bounds();
    const double centreX = bounds.width() / 2;
    // No width is passed for the first three, so their size is not limited by the page. Each call
    // reads the frame the one before it has just set, so they must stay in this order.
    place(*m_iconImageView, centreX, IconTop);
    place(*m_nameLabel, centreX, m_iconImageView->frame().maxY() + NameGap);
    place(*m_versionLabel, centreX, m_nameLabel->frame().maxY() + VersionGap);
    // The two notice lines are kept within the page's width, so a long text wraps (or is cut)
    // instead of running off a narrow screen.
    const double textWidth = bounds.width() - 2 * SideMargin;
    // Measured ahead of place(), which takes a top while this line is fixed by its bottom. Both
    // measure with the same width, so the heights agree: in a page 480 high, a text 11 high gets
    // its top at 480 - 15 - 11 = 454.
    auto copyright = m_copyrightLabel->sizeThatFits({ textWidth, 0 });
    place(*m_copyrightLabel, centreX, bounds.height() - CopyrightBottomMargin - copyright.height, textWidth);
    const double tipsBottom = (m_versionLabel->frame().maxY() + m_copyrightLabel->frame().minY()) / 2;
    auto tips = m_tipsLabel->sizeThatFits({ textWidth, 0 });
    place(*m_tipsLabel, centreX, tipsBottom - tips.height, textWidth);
}
