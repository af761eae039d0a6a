#pragma once

#include "kit/ui/TableViewCell.h"

#include <memory>
#include <string>

class DataEmptyView;

// The row a post's detail shows in place of comments while the post has none: an empty view
// filling the row, which the host styles. Main thread.
class EmptyCommentCell : public kit::TableViewCell {
public:
    // How far the empty view's content sits below its centre (none on the shortest screens).
    static constexpr double EmptyViewYOffset = 50;
    // The look of "no comments yet" that the comment lists share: the "no_comments" picture over
    // "race_no_comments" in B1B4B7, shifted down, without the refresh button. The host sets the
    // background.
    static void showNoComments(DataEmptyView&);

    EmptyCommentCell(kit::TableViewCellStyle = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    const std::shared_ptr<DataEmptyView>& emptyView() const { return m_emptyView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<DataEmptyView> m_emptyView;
};
