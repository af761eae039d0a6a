/*
 * Adds a row with the comment icon and count to the post that NewsBaseView draws. setNews fills
 * the texts, doLayout hangs the row from the point where the base's content ends, and
 * getViewHeight runs that layout and reads the height off the label's frame.
 */
#include "community/NewsCellView.h"

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "service/models/ResNews.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"

namespace {

constexpr double CommentX = 20;
constexpr double CommentGap = 15;
constexpr double CountGap = 4;
constexpr double NewsCellCountFontSize = 12;
constexpr double NewsCellBottomMargin = 8;
constexpr const char* CommentImageName = "news_comment_count";

}

NewsCellView::NewsCellView(const kit::Rect& frame)
    : NewsBaseView(frame)
    , m_commentImageView(ImageViewAdditional::imageViewWithImageNamed(CommentImageName))
    , m_commentCountLabel(std::make_shared<kit::Label>())
{
    detailLabel()->setNumberOfLines(MaximumDetailLines);
    setDetailLength(DisplayText::TextLength);
    m_commentCountLabel->setFont(FontAdditional::defaultFontWithSize(NewsCellCountFontSize));
    m_commentCountLabel->setTextColor(ColorAdditional::textGrayColor());
    addSubview(m_commentImageView);
    addSubview(m_commentCountLabel);
}

void NewsCellView::setNews(const std::shared_ptr<ResNews>& news)
{
    NewsBaseView::setNews(news);
    // Without a post the label is reset to "0", so a reused cell doesn't keep the count of the
    // post before.
    m_commentCountLabel->setText(std::to_string(news ? news->commentCount() : 0));
}

void NewsCellView::doLayout()
{
    NewsBaseView::doLayout();
    const auto icon = ImageViewAdditional::imageSize(*m_commentImageView);
    const double iconY = contentBottom() + CommentGap;
    m_commentImageView->setFrame({ CommentX, iconY, icon.width, icon.height });
    const auto count = m_commentCountLabel->sizeThatFits({ 0, 0 });
    // Centers the count on the icon: a 20-point icon and a 14-point label put the label 3 points
    // below iconY. A label taller than the icon starts above it.
    m_commentCountLabel->setFrame({ m_commentImageView->frame().maxX() + CountGap, iconY + (icon.height - count.height) / 2, count.width, count.height });
}

double NewsCellView::getViewHeight()
{
    // Laying out first makes the height fit the post set last; asking for it therefore also moves
    // the subviews.
    doLayout();
    return m_commentCountLabel->frame().maxY() + NewsCellBottomMargin;
}
