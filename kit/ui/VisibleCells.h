#pragma once

#include "kit/ui/Geometry.h"
#include "kit/ui/IndexPath.h"
#include "kit/ui/ReuseQueue.h"
#include "kit/ui/Touch.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// The cells a table or collection shows, by index path, and the one a finger rests on (it stays
// highlighted until the finger lifts or the touch is cancelled), and the cells' way through the
// list's reuse queue. Points are in the list's content coordinates. Main thread.
template<typename Cell>
class VisibleCells {
public:
    std::map<IndexPath, std::shared_ptr<Cell>> items;

    std::shared_ptr<Cell> find(const IndexPath& path) const
    {
        auto it = items.find(path);
        return it == items.end() ? nullptr : it->second;
    }
    std::vector<std::shared_ptr<Cell>> cells() const
    {
        std::vector<std::shared_ptr<Cell>> out;
        for (const auto& [path, cell] : items)
            out.push_back(cell);
        return out;
    }
    std::vector<IndexPath> paths() const
    {
        std::vector<IndexPath> out;
        for (const auto& [path, cell] : items)
            out.push_back(path);
        return out;
    }
    std::optional<IndexPath> pathOf(const Cell* cell) const
    {
        for (const auto& [path, shown] : items) {
            if (shown.get() == cell)
                return path;
        }
        return std::nullopt;
    }
    std::shared_ptr<Cell> cellAt(Point p) const
    {
        for (const auto& [path, cell] : items) {
            if (cell->frame().containsPoint(p))
                return cell;
        }
        return nullptr;
    }

    // A waiting cell of the identifier, unselected, unhighlighted and prepared for reuse; else a new
    // one from the registered factory; else none.
    static std::shared_ptr<Cell> dequeue(ReuseQueue<Cell>& queue, const std::string& identifier)
    {
        bool reused = false;
        auto cell = queue.dequeue(identifier, &reused);
        if (cell && reused) {
            cell->setSelected(false);
            cell->setHighlighted(false);
            cell->prepareForReuse();
        }
        return cell;
    }
    // A cell that leaves the list: off screen, no longer under the finger, waiting in its queue.
    // The caller has taken it out of `items`. A cell kept in the list view (`detach` false) is the
    // caller's to hide and, unless it is taken again, to take out.
    void recycle(const std::shared_ptr<Cell>& cell, ReuseQueue<Cell>& queue, bool detach = true)
    {
        forgetTouch(cell);
        if (detach)
            cell->removeFromSuperview();
        queue.enqueue(cell->reuseIdentifier(), cell);
    }
    // Every cell shown leaves the list.
    void recycleAll(ReuseQueue<Cell>& queue, bool detach = true)
    {
        auto cells = std::move(items);
        items.clear();
        for (auto& [path, cell] : cells)
            recycle(cell, queue, detach);
    }
    // The cells shown at paths that are not in `wanted` (sorted) leave the list.
    void recycleAllBut(const std::vector<IndexPath>& wanted, ReuseQueue<Cell>& queue)
    {
        for (auto it = items.begin(); it != items.end();) {
            if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
                ++it;
                continue;
            }
            auto cell = it->second;
            it = items.erase(it);
            recycle(cell, queue);
        }
    }

    // The touches of the list view; the first finger counts. A touch that ends without a finger is
    // cancelled.
    void touchBegan(const TouchSet& touches, const View* list)
    {
        if (!touches.empty())
            touchBegan(touches.front()->locationInView(list));
    }
    std::optional<std::pair<IndexPath, std::shared_ptr<Cell>>> touchEnded(const TouchSet& touches, const View* list)
    {
        if (touches.empty()) {
            touchCancelled();
            return std::nullopt;
        }
        return touchEnded(touches.front()->locationInView(list));
    }

    void touchBegan(Point p)
    {
        if (auto cell = cellAt(p)) {
            m_touched = cell;
            cell->setHighlighted(true);
        }
    }
    // The cell the finger lifted on, when it is still shown and under the finger.
    std::optional<std::pair<IndexPath, std::shared_ptr<Cell>>> touchEnded(Point p)
    {
        auto cell = m_touched.lock();
        m_touched.reset();
        if (!cell)
            return std::nullopt;
        cell->setHighlighted(false);
        auto path = pathOf(cell.get());
        if (!path || !cell->frame().containsPoint(p))
            return std::nullopt;
        return std::pair { *path, cell };
    }
    void touchCancelled()
    {
        if (auto cell = m_touched.lock())
            cell->setHighlighted(false);
        m_touched.reset();
    }
    // A cell that leaves the list is no longer under the finger.
    void forgetTouch(const std::shared_ptr<Cell>& cell)
    {
        if (m_touched.lock() == cell)
            m_touched.reset();
    }

private:
    std::weak_ptr<Cell> m_touched;
};

}
