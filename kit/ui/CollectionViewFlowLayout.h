#pragma once

#include "kit/ui/Geometry.h"
#include "kit/ui/IndexPath.h"

#include <vector>

namespace kit {

class CollectionView;

enum class CollectionViewScrollDirection {
    Vertical,
    Horizontal,
};

// Places a collection's items in lines: rows that fill the width when scrolling vertically,
// columns that fill the height when scrolling horizontally. Items follow each other along a line
// with the interitem spacing and start a new line when the next one does not fit; lines follow
// each other with the line spacing, a line as thick as its thickest item; each section's lines sit
// inside its section insets, and sections follow each other. Items keep their start of line (no
// justification). Sizes and spacings come from the collection's flow-layout delegate when it has
// one, else from the properties here. Main thread.
class CollectionViewFlowLayout {
public:
    CollectionViewScrollDirection scrollDirection() const { return m_scrollDirection; }
    void setScrollDirection(CollectionViewScrollDirection d) { m_scrollDirection = d; }
    Size itemSize() const { return m_itemSize; }
    void setItemSize(Size s) { m_itemSize = s; }
    // Between lines (columns when scrolling horizontally).
    double minimumLineSpacing() const { return m_minimumLineSpacing; }
    void setMinimumLineSpacing(double s) { m_minimumLineSpacing = s; }
    // Between items of one line.
    double minimumInteritemSpacing() const { return m_minimumInteritemSpacing; }
    void setMinimumInteritemSpacing(double s) { m_minimumInteritemSpacing = s; }
    const EdgeInsets& sectionInset() const { return m_sectionInset; }
    void setSectionInset(const EdgeInsets& i) { m_sectionInset = i; }

    // Works out every frame for the collection's numbers and current size.
    void prepareLayout(CollectionView&);
    Size collectionViewContentSize() const { return m_contentSize; }
    // The zero rectangle for an item the layout does not have.
    Rect frameForItemAtIndexPath(const IndexPath&) const;
    // In index order.
    std::vector<IndexPath> indexPathsForItemsInRect(const Rect&) const;

private:
    CollectionViewScrollDirection m_scrollDirection = CollectionViewScrollDirection::Vertical;
    Size m_itemSize { 50, 50 };
    double m_minimumLineSpacing = 10;
    double m_minimumInteritemSpacing = 10;
    EdgeInsets m_sectionInset;
    std::vector<std::vector<Rect>> m_frames;
    Size m_contentSize;
};

}
