#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {
class CollectionView;
}
class SearchBarView;

// The data centre's view: the search bar on top, the strip of seven tiles under it, the browser's
// area below, and a glass that dims tiles and browser (never the search bar) while typing.
class RaceDatasMainView : public kit::View {
public:
    static constexpr double SearchBarHeight = 44;
    static constexpr double StripHeight = 78;
    static constexpr double TileSize = 55;
    static constexpr double TileGap = 25;

    RaceDatasMainView();

    const std::shared_ptr<SearchBarView>& searchBarView() const { return m_searchBarView; }
    const std::shared_ptr<kit::View>& collectionContentView() const { return m_collectionContentView; }
    const std::shared_ptr<kit::CollectionView>& collectionView() const { return m_collectionView; }
    const std::shared_ptr<kit::View>& bottomContentView() const { return m_bottomContentView; }
    const std::shared_ptr<kit::View>& glassColorView() const { return m_glassColorView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<SearchBarView> m_searchBarView;
    std::shared_ptr<kit::View> m_collectionContentView;
    std::shared_ptr<kit::CollectionView> m_collectionView;
    std::shared_ptr<kit::View> m_bottomContentView;
    std::shared_ptr<kit::View> m_glassColorView;
};
