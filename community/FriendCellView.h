#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {
class Button;
class ImageView;
class Label;
}
class ResUser;

// A user's row in the follow lists: the round photo, the name, a line with the user's numbers of
// tips and posts, and the follow button (green when followed), which the signed-in user's own row
// and the official account's do not show. It lays itself out from its bounds. Main thread.
class FriendCellView : public kit::View {
public:
    explicit FriendCellView(const kit::Rect& frame = {});

    kit::Label& nameLabel() const { return *m_nameLabel; }
    const std::shared_ptr<kit::ImageView>& photoImageView() const { return m_photoImageView; }
    kit::Label& countLabel() const { return *m_countLabel; }
    const std::shared_ptr<kit::Button>& followButton() const { return m_followButton; }

    const std::shared_ptr<ResUser>& user() const { return m_user; }
    // Fills the row from the user (none: an empty row without a button).
    void setUser(std::shared_ptr<ResUser>);

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_nameLabel;
    std::shared_ptr<kit::ImageView> m_photoImageView;
    std::shared_ptr<kit::Label> m_countLabel;
    std::shared_ptr<kit::Button> m_followButton;
    std::shared_ptr<ResUser> m_user;
};
