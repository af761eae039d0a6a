#pragma once

#include "kit/ui/Geometry.h"
#include "kit/ui/IndexPath.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kit {

// The cells a table or collection shows, by index path, and the one a finger rests on (it stays
// highlighted until the finger lifts or the touch is cancelled). Points are in the list's content
// coordinates. Main thread.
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
