/*
 * Builds the view tree of the match detail and places the tab bar and the tab area against the
 * head. There are two end positions, the bar's top at 0 or at the head's height, and one stored
 * flag picks between them. A layout jumps to the flagged position; the animated setter stores the
 * flag first and then moves, so a later layout agrees with it.
 */
#include "detail/RaceDetailView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/ToolBarIndicator.h"
#include "ui/ViewPosition.h"

namespace {

constexpr const char* BackgroundImage = "table_bg_iphone6";
constexpr double RaceDetailButtonFontSize = 12;
constexpr double LineHeight = 0.5;

}

RaceDetailView::RaceDetailView()
    : RaceDetailView(kit::Rect {})
{
}

RaceDetailView::RaceDetailView(const kit::Rect& frame)
    : kit::View(frame)
{
    initializator();
}

void RaceDetailView::initializator()
{
    m_imageBackgroundView = std::make_shared<kit::ImageView>(kit::Image::imageNamed(BackgroundImage));
    addSubview(m_imageBackgroundView);
    m_contentView = std::make_shared<RefreshScrollView>();
    m_contentView->setAlwaysBounceVertical(true);
    addSubview(m_contentView);
    m_summaryView = std::make_shared<RaceDetailHeadView>();
    // Added before the bar and the tab area, so that they are drawn over the head when they slide
    // up.
    m_contentView->addSubview(m_summaryView);
    m_toolbar = std::make_shared<IndicatorToolbar>();
    m_toolbar->setBackgroundColor(ColorAdditional::backgroundGrayColor());
    m_contentView->addSubview(m_toolbar);
    m_bottomContentView = std::make_shared<kit::View>();
    m_contentView->addSubview(m_bottomContentView);
    m_toolBarLineView = std::make_shared<kit::View>();
    m_toolBarLineView->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    m_toolbar->addSubview(m_toolBarLineView);

    auto button = [](const char* key) {
        auto made = std::make_shared<kit::Button>();
        made->titleLabel()->setFont(FontAdditional::defaultFontWithSize(RaceDetailButtonFontSize));
        made->setTitle(kit::localizedString(key), kit::ControlStateNormal);
        made->setTitleColor(ColorAdditional::textGrayColor(), kit::ControlStateNormal);
        made->setTitleColor(ColorAdditional::textGreenColor(), kit::ControlStateHighlighted);
        made->setTitleColor(ColorAdditional::textGreenColor(), kit::ControlStateSelected);
        return made;
    };
    m_eventsButton = button("race_detail_events");
    m_analysisButton = button("race_detail_analysis");
    m_recommendButton = button("race_detail_recommend");
    m_historyButton = button("race_detail_history");
    m_commentButton = button("race_detail_comment");
    m_pankouButton = button("race_detail_pankou");
    // This order gives the buttons their indexes. The screen selects a tab by casting its Tab
    // value to an index, so the two must stay in step.
    m_toolbar->setButtons({ m_eventsButton, m_analysisButton, m_historyButton, m_pankouButton, m_recommendButton, m_commentButton });
    auto indicator = std::make_shared<ToolBarIndicator>();
    indicator->setColor(ColorAdditional::textGreenColor());
    m_toolbar->setIndicator(indicator);
}

void RaceDetailView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const kit::Rect all = bounds();
    const double w = all.width();
    const double v = all.height();
    m_imageBackgroundView->setFrame(all);
    m_contentView->setFrame(all);
    // Asked for on each layout, as the height depends on the record. With a head of 163 in a view
    // 600 high, the tab area gets 600 - 163 - 38 = 399 when open and 562 when collapsed.
    const double head = m_summaryView->getHeaderViewHeight();
    m_summaryView->setFrame({ 0, 0, w, head });
    const double top = m_displayFullContentView ? 0 : head;
    m_toolbar->setFrame({ 0, top, w, ToolbarHeight });
    m_toolbar->layoutIfNeeded();
    // In the bar's own coordinates: its lowest half point, from 37.5 to 38.
    m_toolBarLineView->setFrame({ 0, ToolbarHeight - LineHeight, w, LineHeight });
    m_bottomContentView->setFrame({ 0, top + ToolbarHeight, w, v - top - ToolbarHeight });
}

void RaceDetailView::setDisplayFullContentView(bool full, std::function<void(double height)> animation, bool animated, std::function<void()> completion)
{
    m_displayFullContentView = full;
    const double v = bounds().height();
    const double head = m_summaryView->getHeaderViewHeight();
    const double top = full ? 0 : head;
    const double areaHeight = v - top - ToolbarHeight;
    if (!animated) {
        ViewPosition::moveOriginToPointY(*m_toolbar, top);
        m_bottomContentView->setFrame({ 0, top + ToolbarHeight, bounds().width(), areaHeight });
        if (completion)
            completion();
        return;
    }
    // Grown first, so that no gap opens below the area as it slides up: 399 high under a bar at 0,
    // it would end at 437 in a view of 600.
    if (full)
        ViewPosition::resizeToHeight(*m_bottomContentView, areaHeight);
    std::weak_ptr<kit::View> weakSelf = weak_from_this();
    kit::View::animate(
        AnimationDuration, 0, kit::AnimationCurve::EaseIn,
        [this, top, areaHeight, animation] {
            ViewPosition::moveOriginToPointY(*m_toolbar, top);
            ViewPosition::moveOriginToPointY(*m_bottomContentView, top + ToolbarHeight);
            if (animation)
                animation(areaHeight);
        },
        [weakSelf, full, areaHeight, completion](bool) {
            // The view may be gone when the animation ends; then neither the resize nor
            // `completion` runs.
            auto self = std::static_pointer_cast<RaceDetailView>(weakSelf.lock());
            if (!self)
                return;
            // Shrunk only after the slide, since an earlier cut would bare the bottom of the view
            // on the way down.
            if (!full)
                ViewPosition::resizeToHeight(*self->m_bottomContentView, areaHeight);
            if (completion)
                completion();
        });
}
