/*
 * Wraps a post's view in a table row and passes its taps on to the row's delegate. The buttons are
 * wired in the constructor, the picture grid at the first layout that finds the row owned by a
 * shared pointer. doLayout() takes the row's height from the post's view, so the post must be set
 * before getCellHeight() is asked.
 */
#include "community/NewsCell.h"

#include "community/NewsCellView.h"
#include "community/NewsImageView.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/Screen.h"
#include "ui/ColorAdditional.h"
#include "ui/LargeClickZoneButton.h"

namespace {

constexpr double HairlineHeight = 0.5;

}

NewsCell::NewsCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_headView(std::make_shared<kit::View>())
    , m_newsCellView(std::make_shared<NewsCellView>())
    , m_lineView1(std::make_shared<kit::View>())
    , m_lineView2(std::make_shared<kit::View>())
{
    setBackgroundColor(kit::Color::whiteColor());
    contentView()->setBackgroundColor(kit::Color::whiteColor());
    m_headView->setBackgroundColor(ColorAdditional::backgroundGrayColor());
    contentView()->addSubview(m_headView);
    contentView()->addSubview(m_newsCellView);
    m_newsCellView->actionButton()->addTarget(this, KIT_ACTION(&NewsCell::actionButtonClick), kit::ControlEventTouchUpInside);
    m_newsCellView->userInfoClickButton()->addTarget(this, KIT_ACTION(&NewsCell::userInfoClickButtonClick), kit::ControlEventTouchUpInside);
    m_lineView1->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    m_lineView2->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    // The hairlines are added after the post's view because the lower one lies at its top edge and
    // would otherwise be covered by it.
    contentView()->addSubview(m_lineView1);
    contentView()->addSubview(m_lineView2);
}

void NewsCell::setIsFirstRow(bool first)
{
    m_isFirstRow = first;
    m_lineView1->setHidden(first);
}

void NewsCell::wireGrid()
{
    if (m_gridWired)
        return;
    // The grid's delegate is handed over as a shared pointer, which a constructor cannot get from
    // shared_from_this(). The cast leads from the kit's base type back to this class.
    auto self = std::dynamic_pointer_cast<NewsCell>(shared_from_this());
    m_newsCellView->newsImageView()->setDelegate(std::static_pointer_cast<NewsImageViewDelegate>(self));
    m_gridWired = true;
}

void NewsCell::doLayout()
{
    const double width = kit::Screen::mainScreen().bounds().width();
    m_headView->setFrame({ 0, 0, width, GapHeight });
    m_lineView1->setFrame({ 0, 0, width, HairlineHeight });
    m_lineView2->setFrame({ 0, GapHeight, width, HairlineHeight });
    // getViewHeight() works from the screen's width, so it gives the right height before this
    // frame is set.
    m_newsCellView->setFrame({ 0, GapHeight, width, m_newsCellView->getViewHeight() });
    m_newsCellView->setNeedsLayout();
}

double NewsCell::getCellHeight()
{
    // Lays out first, as the height is read from the post's frame: a post needing 63 points makes
    // a row of 68.
    doLayout();
    return GapHeight + m_newsCellView->frame().height();
}

void NewsCell::newsImageViewDidClick(NewsImageView&, long index)
{
    // Locking keeps the delegate alive during the call; if it is gone, the tap is dropped.
    if (auto delegate = m_delegate.lock())
        delegate->didImagesClick(*this, index);
}

void NewsCell::actionButtonClick(kit::Control* sender)
{
    if (auto delegate = m_delegate.lock())
        delegate->didActionButtonClick(*this, sender);
}

void NewsCell::userInfoClickButtonClick(kit::Control* sender)
{
    if (auto delegate = m_delegate.lock())
        delegate->didUserInfoClickButtonClick(*this, sender);
}

void NewsCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    // shared_from_this() throws on a row no shared pointer owns, so the wiring waits for a later
    // layout.
    if (!weak_from_this().expired())
        wireGrid();
    doLayout();
}
