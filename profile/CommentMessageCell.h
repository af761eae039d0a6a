#pragma once

#include "community/RaceCommentTableViewCell.h"

#include <memory>
#include <string>

class ResNotificationMessage;

namespace kit {
class ImageView;
class Label;
class TapGestureRecognizer;
class View;
}

// A reply to one of the user's comments: the comment row with an origin box under it, a rounded
// outline 20 pt high and two thirds of the free width, naming the match or the post the comment
// belongs to (one line, cut at its end) with an arrow at its right end. A tap on the box tells the
// delegate (commentTableViewCellOwnerInfoClicked). setMessage fills the row from the message: its
// comment and, in the box, the origin text. Main thread.
class CommentMessageCell : public RaceCommentTableViewCell {
public:
    static constexpr const char* ArrowImage = "message_arrow";

    explicit CommentMessageCell(kit::TableViewCellStyle = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});
    ~CommentMessageCell() override;

    // The message's comment, and its origin in the box; laid out again.
    void setMessage(const ResNotificationMessage&);
    // The origin text of a reply: "race_message" with the match (league short name - host vs
    // guest) or "news_message" with the post (its title, else its text, else its time and
    // "news_message_only_picture"); empty for other kinds of message.
    static std::string ownerInfoText(const ResNotificationMessage&);

    void doLayout() override;

    void ownerContentViewClick(kit::TapGestureRecognizer*);

    const std::shared_ptr<kit::View>& ownerContentView() const { return m_ownerContentView; }
    const std::shared_ptr<kit::Label>& ownerInfoLabel() const { return m_ownerInfoLabel; }
    const std::shared_ptr<kit::ImageView>& ownerArrowImage() const { return m_ownerArrowImage; }

private:
    std::shared_ptr<kit::View> m_ownerContentView;
    std::shared_ptr<kit::Label> m_ownerInfoLabel;
    std::shared_ptr<kit::ImageView> m_ownerArrowImage;
};
