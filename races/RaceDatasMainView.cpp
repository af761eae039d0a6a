/*
 * Stacks a search bar, a horizontally scrolling strip of tiles and a browser area from top to
 * bottom, with a dimming glass over the last two. The constructor fixes colours, tile spacing and
 * stacking order, while layoutSubviews derives the frames from the bounds and the height
 * constants.
 */
#include "races/RaceDatasMainView.h"

#include "kit/ui/CollectionView.h"
#include "kit/ui/CollectionViewFlowLayout.h"
#include "ui/SearchBarView.h"

namespace {

// Centres the tiles in the strip: (78 - 55) / 2 = 11.5.
constexpr double TileTop = 11.5;
constexpr double GlassAlpha = 0.6;

}

RaceDatasMainView::RaceDatasMainView()
    : m_searchBarView(std::make_shared<SearchBarView>())
    , m_collectionContentView(std::make_shared<kit::View>())
    , m_bottomContentView(std::make_shared<kit::View>())
    , m_glassColorView(std::make_shared<kit::View>())
{
    setBackgroundColor(kit::Color::clearColor());
    auto layout = std::make_shared<kit::CollectionViewFlowLayout>();
    layout->setScrollDirection(kit::CollectionViewScrollDirection::Horizontal);
    layout->setItemSize({ TileSize, TileSize });
    layout->setMinimumLineSpacing(TileGap);
    m_collectionView = std::make_shared<kit::CollectionView>(kit::Rect {}, layout);
    // The strip starts and ends 25 points in: the section inset, so that the first tile shows there.
    layout->setSectionInset({ 0, TileGap, 0, TileGap });
    m_collectionView->setBackgroundColor(kit::Color::clearColor());
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionContentView->setBackgroundColor(kit::Color::whiteColor());
    m_collectionContentView->addSubview(m_collectionView);
    // The dimming strength is in the colour, so the view's own alpha can run from 0 to 1 for
    // fading. It starts hidden and at 0, ready for the first fade-in.
    m_glassColorView->setBackgroundColor(kit::Color::blackColor().colorWithAlphaComponent(GlassAlpha));
    m_glassColorView->setHidden(true);
    m_glassColorView->setAlpha(0);
    m_glassColorView->setUserInteractionEnabled(true);
    addSubview(m_searchBarView);
    addSubview(m_collectionContentView);
    addSubview(m_bottomContentView);
    // Added last so that it lies above the strip and the browser.
    addSubview(m_glassColorView);
}

void RaceDatasMainView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    // For a 320 by 480 view the bar takes 0 to 44, the strip 44 to 122 and the browser the
    // remaining 358; the glass starts at 44 and is 436 high.
    m_searchBarView->setFrame({ 0, 0, width, SearchBarHeight });
    m_collectionContentView->setFrame({ 0, SearchBarHeight, width, StripHeight });
    m_collectionView->setFrame({ 0, TileTop, width, TileSize });
    m_bottomContentView->setFrame({ 0, SearchBarHeight + StripHeight, width, height - SearchBarHeight - StripHeight });
    m_glassColorView->setFrame({ 0, SearchBarHeight, width, height - SearchBarHeight });
}
