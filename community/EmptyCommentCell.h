#pragma once

#include "kit/ui/TableViewCell.h"

#include <memory>
#include <string>

class DataEmptyView;

// The row a post's detail shows in place of comments while the post has none: an empty view
// filling the row, which the host styles. Main thread.
class EmptyCommentCell : public kit::TableViewCell {
public:
    EmptyCommentCell(kit::TableViewCellStyle = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    const std::shared_ptr<DataEmptyView>& emptyView() const { return m_emptyView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<DataEmptyView> m_emptyView;
};
