/*
 * Shows the items of a data source as reusable cells, creating only those in view. A new source or
 * a changed size makes the stored counts and frames stale; the next layout or geometry query reads
 * them again through prepare(). Each layout pass then asks the flow layout which items meet the
 * bounds, recycles the other cells and fetches the missing ones. Touches go to m_visible, and a
 * lifted item is reported to the delegate.
 */
#include "kit/ui/CollectionView.h"

#include <algorithm>

namespace kit {

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame)
    , m_layout(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>())
{
}

CollectionView::~CollectionView() = default;

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    m_needsData = true;
    setNeedsLayout();
}

std::shared_ptr<CollectionViewDelegate> CollectionView::collectionDelegate() const
{
    // The scroll delegate is a virtual base of the collection delegate, so only a dynamic cast can
    // go down to it. A delegate of another kind gives null.
    return std::dynamic_pointer_cast<CollectionViewDelegate>(delegate());
}

std::shared_ptr<CollectionViewDelegateFlowLayout> CollectionView::flowLayoutDelegate() const
{
    return std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(delegate());
}

void CollectionView::registerClass(CellFactory factory, const std::string& identifier)
{
    m_cellQueue.registerFactory(identifier, std::move(factory));
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier, const IndexPath&)
{
    auto cell = m_visible.dequeue(m_cellQueue, identifier);
    // The factory made by registerClass<T> ignores the identifier, so the cell is stamped here,
    // whether new or reused.
    if (cell)
        cell->m_reuseIdentifier = identifier;
    return cell;
}

// ---- data and layout ----

void CollectionView::prepare()
{
    // Cleared first, so a data source that asks the collection while it answers sees the old
    // numbers instead of starting again.
    m_needsData = false;
    m_preparedSize = bounds().size;
    auto source = dataSource();
    // The counts are rebuilt one section at a time: while section 1 is being counted, only section
    // 0's number can be read back.
    m_items.clear();
    // Without a source there are no sections, and a negative answer counts as zero.
    long sections = source ? std::max(0L, source->numberOfSectionsInCollectionView(*this)) : 0;
    for (long s = 0; s < sections; ++s)
        m_items.push_back(std::max(0L, source->numberOfItemsInSection(*this, s)));
    // The layout calls back for the counts, so m_items must be complete and m_needsData already
    // false, or it would start prepare() again.
    m_layout->prepareLayout(*this);
    setContentSize(m_layout->collectionViewContentSize());
}

void CollectionView::ensureLayout()
{
    // Only the size is compared, so moving the bounds' origin alone does not work out the frames
    // again.
    if (m_needsData || m_preparedSize != bounds().size)
        prepare();
}

void CollectionView::reloadData()
{
    // Without this, the next layout would find a cell already held for an index path and keep
    // showing it with its old contents.
    m_visible.recycleAll(m_cellQueue);
    prepare();
    setNeedsLayout();
}

long CollectionView::numberOfSections()
{
    if (m_needsData)
        prepare();
    return static_cast<long>(m_items.size());
}

long CollectionView::numberOfItemsInSection(long section)
{
    if (m_needsData)
        prepare();
    if (section < 0 || section >= static_cast<long>(m_items.size()))
        return 0;
    return m_items[static_cast<size_t>(section)];
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    ensureLayout();
    auto wanted = m_layout->indexPathsForItemsInRect(bounds());
    // Done before new cells are asked for, so a cell that has just left the view can serve an item
    // coming in.
    m_visible.recycleAllBut(wanted, m_cellQueue);
    auto source = dataSource();
    for (const auto& path : wanted) {
        auto& cell = m_visible.items[path];
        if (!cell) {
            cell = source ? source->cellForItemAtIndexPath(*this, path) : nullptr;
            // A missing source or a null answer gets a plain cell, so there is an object to add
            // and place.
            if (!cell)
                cell = std::make_shared<CollectionViewCell>();
            addSubview(cell);
        }
        // Set for kept cells too, since a change of size may have moved their items.
        cell->setFrame(m_layout->frameForItemAtIndexPath(path));
    }
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& path)
{
    layoutIfNeeded();
    return m_visible.find(path);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells()
{
    layoutIfNeeded();
    return m_visible.cells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems()
{
    layoutIfNeeded();
    return m_visible.paths();
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) const
{
    // Unlike the queries above, this runs no layout and answers from the cells held now.
    return m_visible.pathOf(cell);
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point p)
{
    ensureLayout();
    // The 1 by 1 rectangle only gathers candidates: for the point (10, 10) an item starting at x =
    // 10.5 meets it but does not contain the point, hence the second test. Where items overlap,
    // the first in index order wins.
    for (const auto& path : m_layout->indexPathsForItemsInRect({ p.x, p.y, 1, 1 })) {
        if (m_layout->frameForItemAtIndexPath(path).containsPoint(p))
            return path;
    }
    return std::nullopt;
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& path, CollectionViewScrollPosition position, bool animated)
{
    ensureLayout();
    Rect item = m_layout->frameForItemAtIndexPath(path);
    // The layout gives a zero rectangle for an unknown item, which would scroll to the origin;
    // such a path leaves the offset alone.
    if (path.section < 0 || path.section >= numberOfSections() || path.row < 0 || path.row >= numberOfItemsInSection(path.section))
        return;
    Size size = bounds().size;
    const EdgeInsets& inset = contentInset();
    Point offset = contentOffset();
    using P = CollectionViewScrollPosition;
    switch (position) {
    case P::Left:
        offset.x = item.minX() - inset.left;
        break;
    case P::CenteredHorizontally:
        offset.x = item.midX() - size.width / 2;
        break;
    case P::Right:
        offset.x = item.maxX() - size.width + inset.right;
        break;
    case P::Top:
        offset.y = item.minY() - inset.top;
        break;
    case P::CenteredVertically:
        offset.y = item.midY() - size.height / 2;
        break;
    case P::Bottom:
        offset.y = item.maxY() - size.height + inset.bottom;
        break;
    case P::None:
        // An item already inside the inset view moves nothing. With no insets, a height of 480 and
        // an offset of 0, an item from 500 to 550 gives 550 - 480 = 70, just enough to show its
        // bottom edge.
        if (item.minX() < offset.x + inset.left)
            offset.x = item.minX() - inset.left;
        else if (item.maxX() > offset.x + size.width - inset.right)
            offset.x = item.maxX() - size.width + inset.right;
        if (item.minY() < offset.y + inset.top)
            offset.y = item.minY() - inset.top;
        else if (item.maxY() > offset.y + size.height - inset.bottom)
            offset.y = item.maxY() - size.height + inset.bottom;
        break;
    }
    // Centring an item near an end asks for an offset beyond the content, so both axes are brought
    // back within the limits.
    Point min = minimumContentOffset();
    Point max = maximumContentOffset();
    setContentOffset({ std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y) }, animated);
}

// ---- taps ----

void CollectionView::touchesBegan(const TouchSet& touches, const Event*)
{
    m_visible.touchBegan(touches, this);
}

void CollectionView::touchesMoved(const TouchSet&, const Event*) { }

void CollectionView::touchesEnded(const TouchSet& touches, const Event*)
{
    auto lifted = m_visible.touchEnded(touches, this);
    if (!lifted)
        return;
    // The delegate may let go of the collection during the call, so a reference is held until it
    // returns.
    auto keep = sharedView();
    if (auto d = collectionDelegate())
        d->didSelectItemAtIndexPath(*this, lifted->first);
}

void CollectionView::touchesCancelled(const TouchSet&, const Event*)
{
    m_visible.touchCancelled();
}

}
