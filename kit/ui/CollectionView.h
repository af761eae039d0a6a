#pragma once

#include "kit/ui/CollectionViewCell.h"
#include "kit/ui/CollectionViewFlowLayout.h"
#include "kit/ui/IndexPath.h"
#include "kit/ui/ReuseQueue.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/VisibleCells.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace kit {

class CollectionView;

enum class CollectionViewScrollPosition {
    None,
    Top,
    CenteredVertically,
    Bottom,
    Left,
    CenteredHorizontally,
    Right,
};

// Where a collection's items come from.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual long numberOfItemsInSection(CollectionView&, long section) = 0;
    // Asked only for items that come into view; usually a dequeued cell filled in.
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath&) = 0;
    virtual long numberOfSectionsInCollectionView(CollectionView&) { return 1; }
};

// Optional answers of a collection's delegate, which is also its scroll delegate.
class CollectionViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) { }
};

// Sizes and spacings per item and section for a flow layout; the defaults are the layout's own.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    virtual Size sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout& layout, const IndexPath&) { return layout.itemSize(); }
    virtual EdgeInsets insetForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, long /*section*/) { return layout.sectionInset(); }
    virtual double minimumLineSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, long /*section*/) { return layout.minimumLineSpacing(); }
    virtual double minimumInteritemSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, long /*section*/) { return layout.minimumInteritemSpacing(); }
};

// A scrolling grid of items placed by a flow layout. As with tables, the numbers and frames are
// read when the collection (re)loads or changes size, cells are asked for only as items come into
// view (at the next layout; the queries of what is on screen lay it out first), and cells that
// leave the view wait in the reuse queue of their identifier. A tap on an item tells the delegate.
// Main thread.
class CollectionView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>(const std::string& reuseIdentifier)>;

    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout>);
    ~CollectionView() override;

    CollectionViewFlowLayout& collectionViewLayout() const { return *m_layout; }
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource>);
    // The scroll delegate, when it is a collection delegate.
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const;
    std::shared_ptr<CollectionViewDelegateFlowLayout> flowLayoutDelegate() const;

    // registerClass<T> registers T's frame constructor.
    void registerClass(CellFactory, const std::string& identifier);
    template<typename T>
    void registerClass(const std::string& identifier)
    {
        static_assert(std::is_base_of_v<CollectionViewCell, T>, "a collection reuses its cells");
        registerClass(CellFactory([](const std::string&) { return std::make_shared<T>(Rect {}); }), identifier);
    }
    // A waiting cell of the identifier (prepared for reuse), a new one of its registered class, or
    // none.
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier, const IndexPath&);
    template<typename T>
    std::shared_ptr<T> dequeueReusableCellWithReuseIdentifier(const std::string& identifier, const IndexPath& indexPath)
    {
        return std::dynamic_pointer_cast<T>(dequeueReusableCellWithReuseIdentifier(identifier, indexPath));
    }

    // Forgets the cells on screen (they go to their queues) and reads the numbers and sizes again.
    void reloadData();
    long numberOfSections();
    long numberOfItemsInSection(long section);
    // The cell shown for the index path; none when it is not on screen.
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath&);
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell*) const;
    std::optional<IndexPath> indexPathForItemAtPoint(Point);
    // Scrolls so the item shows at the place (each axis as the position names it; None: the least
    // scrolling), within the content's limits.
    void scrollToItemAtIndexPath(const IndexPath&, CollectionViewScrollPosition, bool animated);

    void layoutSubviews() override;
    void touchesBegan(const TouchSet&, const Event*) override;
    void touchesMoved(const TouchSet&, const Event*) override;
    void touchesEnded(const TouchSet&, const Event*) override;
    void touchesCancelled(const TouchSet&, const Event*) override;

private:
    void ensureLayout();
    void prepare();

    std::shared_ptr<CollectionViewFlowLayout> m_layout;
    std::weak_ptr<CollectionViewDataSource> m_dataSource;
    ReuseQueue<CollectionViewCell> m_cellQueue;
    bool m_needsData = true;
    Size m_preparedSize;
    std::vector<long> m_items;
    VisibleCells<CollectionViewCell> m_visible;
};

}
