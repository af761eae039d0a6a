/*
 * Computes the frame of every item in one pass and answers lookups from the stored result.
 * prepareLayout walks the sections with two running positions, one along the scrolling axis and
 * one across it, and Axes maps them to x and y so both directions share the same code. The lookups
 * read m_frames and m_contentSize, so they are only as fresh as the last prepareLayout.
 */
#include "kit/ui/CollectionViewFlowLayout.h"

#include "kit/ui/CollectionView.h"

#include <algorithm>

namespace kit {

namespace {

// A point or size seen along the scrolling axis ("along") and across it ("across").
struct Axes {
    bool horizontal;
    double along(Size s) const { return horizontal ? s.width : s.height; }
    double across(Size s) const { return horizontal ? s.height : s.width; }
    // For along 60, across 10 and a size of 50 by 40, the origin is (60, 10) when horizontal and
    // (10, 60) when vertical; the size is never swapped.
    Rect rect(double along, double across, Size size) const { return horizontal ? Rect { along, across, size.width, size.height } : Rect { across, along, size.width, size.height }; }
    double alongStart(const EdgeInsets& i) const { return horizontal ? i.left : i.top; }
    double alongEnd(const EdgeInsets& i) const { return horizontal ? i.right : i.bottom; }
    double acrossStart(const EdgeInsets& i) const { return horizontal ? i.top : i.left; }
    double acrossEnd(const EdgeInsets& i) const { return horizontal ? i.bottom : i.right; }
};

}

void CollectionViewFlowLayout::prepareLayout(CollectionView& collection)
{
    Axes axes { m_scrollDirection == CollectionViewScrollDirection::Horizontal };
    auto delegate = collection.flowLayoutDelegate();
    const EdgeInsets& contentInset = collection.contentInset();
    // The room for a line: a vertical collection 320 wide with content insets of 10 on each side
    // has 300.
    double extent = axes.across(collection.bounds().size) - axes.acrossStart(contentInset) - axes.acrossEnd(contentInset);

    m_frames.clear();
    double along = 0;
    long sections = collection.numberOfSections();
    for (long s = 0; s < sections; ++s) {
        EdgeInsets inset = delegate ? delegate->insetForSectionAtIndex(collection, *this, s) : m_sectionInset;
        double lineSpacing = delegate ? delegate->minimumLineSpacingForSectionAtIndex(collection, *this, s) : m_minimumLineSpacing;
        double itemSpacing = delegate ? delegate->minimumInteritemSpacingForSectionAtIndex(collection, *this, s) : m_minimumInteritemSpacing;
        double lineStart = axes.acrossStart(inset);
        double lineEnd = extent - axes.acrossEnd(inset);
        along += axes.alongStart(inset);
        double across = lineStart;
        double thickness = 0;
        std::vector<Rect> frames;
        long items = collection.numberOfItemsInSection(s);
        for (long i = 0; i < items; ++i) {
            Size size = delegate ? delegate->sizeForItemAtIndexPath(collection, *this, { s, i }) : m_itemSize;
            // With a line from 0 to 320, items of 50 and spacing 10, the fifth item ends at 290
            // and the sixth would end at 350, so it starts a new line at 50 + 10 = 60. The first
            // test keeps an item too big for any line at its start, instead of leaving an empty
            // line before it.
            if (across > lineStart && across + axes.across(size) > lineEnd) {
                along += thickness + lineSpacing;
                across = lineStart;
                thickness = 0;
            }
            frames.push_back(axes.rect(along, across, size));
            across += axes.across(size) + itemSpacing;
            thickness = std::max(thickness, axes.along(size));
        }
        // Closes the last line, which has no line spacing after it. A section without items has
        // thickness 0 and takes up just its insets.
        along += thickness + axes.alongEnd(inset);
        // Empty sections are stored too, so an index into m_frames is the section number.
        m_frames.push_back(std::move(frames));
    }
    m_contentSize = axes.horizontal ? Size { along, std::max(0.0, extent) } : Size { std::max(0.0, extent), along };
}

Rect CollectionViewFlowLayout::frameForItemAtIndexPath(const IndexPath& path) const
{
    // Before the first prepareLayout there are no sections, so every path ends here.
    if (path.section < 0 || path.section >= static_cast<long>(m_frames.size()))
        return {};
    const auto& frames = m_frames[static_cast<size_t>(path.section)];
    if (path.row < 0 || path.row >= static_cast<long>(frames.size()))
        return {};
    return frames[static_cast<size_t>(path.row)];
}

std::vector<IndexPath> CollectionViewFlowLayout::indexPathsForItemsInRect(const Rect& rect) const
{
    std::vector<IndexPath> out;
    // Tests every frame on each call, so the cost grows with the whole collection, not with the
    // part in view.
    for (size_t s = 0; s < m_frames.size(); ++s) {
        for (size_t i = 0; i < m_frames[s].size(); ++i) {
            if (m_frames[s][i].intersects(rect))
                out.push_back({ static_cast<long>(s), static_cast<long>(i) });
        }
    }
    return out;
}

}
