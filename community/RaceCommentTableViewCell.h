#pragma once

#include "community/RaceCommentTableViewCellDelegate.h"
#include "kit/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace kit {
class Button;
class Control;
class ImageView;
class Label;
}
class LargeClickZoneButton;
class ResComment;

// The one row that draws a comment, on a match or on a news post: the commenter's round avatar,
// name and time on top, the text below and, for a reply, a quote box holding the answered comment
// ("@name：" in blue before its text, or the "deleted" note in grey when it was removed); the reply
// icon at the top right and a hairline closing the row. The row lays itself out by frames computed
// from the main screen's width (not its own bounds) and measures its own height: the bottom of
// the hairline. Rows that add a box of their own (the comment-reply messages) override doLayout,
// call this one first, and move the hairline below their box. Main thread.
class RaceCommentTableViewCell : public kit::TableViewCell {
public:
    static constexpr const char* ReplyImage = "cell_reply";

    explicit RaceCommentTableViewCell(kit::TableViewCellStyle = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});
    ~RaceCommentTableViewCell() override;

    // Stores the comment and fills every subview from it; the host asks for layout or the height
    // afterwards. A reused row keeps nothing of its last comment but the hidden quote's text.
    void setComment(std::shared_ptr<ResComment>);
    const std::shared_ptr<ResComment>& comment() const { return m_comment; }

    std::shared_ptr<RaceCommentTableViewCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RaceCommentTableViewCellDelegate> delegate) { m_delegate = std::move(delegate); }

    // Places every subview; run by layoutSubviews and getCellHeight.
    virtual void doLayout();
    // Lays the row out (the most derived doLayout) and answers the hairline's bottom edge.
    double getCellHeight();
    void layoutSubviews() override;

    // The reply icon: the login gate, then the delegate.
    void replyClick(kit::Control*);
    // The avatar-and-name button: the delegate, with or without a session.
    void userInfoClickButtonClick(kit::Control*);

    const std::shared_ptr<kit::Label>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<kit::ImageView>& photoImageView() const { return m_photoImageView; }
    const std::shared_ptr<kit::Label>& timeLabel() const { return m_timeLabel; }
    const std::shared_ptr<kit::Button>& userInfoClickButton() const { return m_userInfoClickButton; }
    const std::shared_ptr<LargeClickZoneButton>& replyButton() const { return m_replyButton; }
    const std::shared_ptr<kit::Label>& commentLabel() const { return m_commentLabel; }
    const std::shared_ptr<kit::View>& replyToContentView() const { return m_replyToContentView; }
    const std::shared_ptr<kit::Label>& replyToCommentLabel() const { return m_replyToCommentLabel; }
    const std::shared_ptr<kit::View>& lineView() const { return m_lineView; }

private:
    void fillQuote(const ResComment& answered);

    std::shared_ptr<kit::Label> m_nameLabel;
    std::shared_ptr<kit::ImageView> m_photoImageView;
    std::shared_ptr<kit::Label> m_timeLabel;
    std::shared_ptr<LargeClickZoneButton> m_replyButton;
    std::shared_ptr<kit::Label> m_commentLabel;
    std::shared_ptr<kit::View> m_replyToContentView;
    std::shared_ptr<kit::Label> m_replyToCommentLabel;
    std::shared_ptr<kit::View> m_lineView;
    std::shared_ptr<kit::Button> m_userInfoClickButton;
    std::shared_ptr<ResComment> m_comment;
    std::weak_ptr<RaceCommentTableViewCellDelegate> m_delegate;
};
