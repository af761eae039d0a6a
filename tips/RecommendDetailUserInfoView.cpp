/*
 * Fills the tipster row from the tip's owner and lays an avatar-and-name block beside an arrow at
 * the right edge. The content height is a constant, so it can be asked for before a tip is set.
 */
#include "tips/RecommendDetailUserInfoView.h"

#include "kit/ui/Screen.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUser.h"
#include "ui/ImageViewAdditional.h"

namespace {

constexpr double RecommendDetailUserInfoContentHeight = 50;
constexpr double NameToPhotoSpace = 10;
constexpr double ArrowRight = 10;
constexpr double UserInfoLeft = 15;
constexpr const char* RecommendDetailUserInfoArrowImage = "arrow_normal";

}

RecommendDetailUserInfoView::RecommendDetailUserInfoView()
    : m_userInfo(std::make_shared<UserInfoVIew>())
    , m_iamgeView(ImageViewAdditional::imageViewWithImageNamed(RecommendDetailUserInfoArrowImage))
{
    headerView().setHidden(true);
    m_userInfo->setNameToPhotoSpace(NameToPhotoSpace);
    // The arrow stays hidden until RecommendDetailViewController::viewDidLoad shows it together
    // with the tap it attaches.
    m_iamgeView->setHidden(true);
    contentView().addSubview(m_userInfo);
    contentView().addSubview(m_iamgeView);
}

void RecommendDetailUserInfoView::setRecommendDetail(std::shared_ptr<ResRecommendDetail> tip)
{
    m_recommendDetail = std::move(tip);
    // The author only: a tip without one names nobody (never the viewer).
    const auto owner = m_recommendDetail ? m_recommendDetail->owner() : nullptr;
    ImageViewAdditional::setAvatarWithURL(m_userInfo->photoImageView(), owner ? owner->photo() : std::nullopt);
    // Without an owner or a user name the label is emptied, so the name of an earlier tip does not
    // stay.
    m_userInfo->nameLabel()->setText(owner ? owner->userName().value_or("") : std::string());
    setNeedsLayout();
}

void RecommendDetailUserInfoView::doLayout()
{
    HeaderFooterBaseView::doLayout();
    const double width = kit::Screen::mainScreen().bounds().width();
    const auto arrow = ImageViewAdditional::imageSize(*m_iamgeView);
    m_iamgeView->setFrame({ width - ArrowRight - arrow.width, (RecommendDetailUserInfoContentHeight - arrow.height) / 2, arrow.width, arrow.height });
    // The block ends where the arrow begins, so the arrow's frame has to be set first. With a
    // width of 320 and an 8-point arrow, the arrow starts at 302 and the block is 287 wide, also
    // while the arrow is hidden.
    m_userInfo->setFrame({ UserInfoLeft, 0, m_iamgeView->frame().x() - UserInfoLeft, RecommendDetailUserInfoContentHeight });
    m_userInfo->setNeedsLayout();
}

double RecommendDetailUserInfoView::getContentViewHeight() const
{
    return RecommendDetailUserInfoContentHeight;
}
