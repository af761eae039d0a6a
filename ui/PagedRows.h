#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The rows of a paged list and where its paging stands, as the community's and the rankings' lists
// keep them: page 1 replaces the rows and makes 2 the next page, with more offered while the rows
// are fewer than the answer's total; a later page appends, and offers more (and moves the next
// page on) exactly when it brought rows. Rows the answer leaves empty are skipped. Main thread.
template<typename T>
class PagedRows {
public:
    using Rows = std::vector<std::shared_ptr<T>>;

    const Rows& rows() const { return m_rows; }
    // The page the next load-more asks for.
    uint64_t nextPage() const { return m_nextPage; }
    bool hasMore() const { return m_hasMore; }

    void addPage(uint64_t page, const std::optional<Rows>& items, unsigned long total)
    {
        const size_t count = items ? items->size() : 0;
        if (page == 1) {
            m_rows.clear();
            m_nextPage = 2;
            m_hasMore = count < total;
        } else if (count > 0) {
            ++m_nextPage;
            m_hasMore = true;
        } else {
            m_hasMore = false;
        }
        if (items) {
            for (const auto& item : *items) {
                if (item)
                    m_rows.push_back(item);
            }
        }
    }

    // Takes out one row (a post deleted from the list); where the paging stands does not change.
    void erase(size_t index)
    {
        if (index < m_rows.size())
            m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Forgets the rows and offers no more until a first page comes again.
    void clear()
    {
        m_rows.clear();
        m_nextPage = 1;
        m_hasMore = false;
    }

private:
    Rows m_rows;
    uint64_t m_nextPage = 1;
    bool m_hasMore = false;
};
