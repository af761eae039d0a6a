#include "community/EmptyCommentCell.h"

#include "ui/DataEmptyView.h"

EmptyCommentCell::EmptyCommentCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_emptyView(std::make_shared<DataEmptyView>())
{
    contentView()->addSubview(m_emptyView);
}

void EmptyCommentCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    m_emptyView->setFrame({ 0, 0, bounds().width(), bounds().height() });
    m_emptyView->setNeedsLayout();
}
