#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <memory>

class ResUser;

// The content of a ranking row, shared by the two kinds: the rank, the round avatar, the user's
// name and the follow button (selected while the viewer follows the user; hidden on the viewer's
// own row and on the service's official account). The subviews are built here; their frames are
// the subclasses'. Main thread.
class RankListCellBaseView : public kit::View {
public:
    RankListCellBaseView();

    const std::shared_ptr<kit::Label>& rankLabel() const { return m_rankLabel; }
    const std::shared_ptr<kit::ImageView>& photoImageView() const { return m_photoImageView; }
    const std::shared_ptr<kit::Label>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<kit::Button>& followButton() const { return m_followButton; }

    const std::shared_ptr<ResUser>& user() const { return m_user; }
    // Fills the name, the avatar, the follow state and whether the follow button shows.
    void setUser(std::shared_ptr<ResUser>);
    long rank() const { return m_rank; }
    void setRank(long);
    bool isFollowed() const { return m_isFollowed; }
    void setIsFollowed(bool);

protected:
    // Places the rank, the avatar and the follow button for the view's bounds; returns the follow
    // button's left edge (also while it is hidden).
    double layoutCommonSubviews();
    // The label's fitted size.
    static kit::Size fittedSize(const kit::Label&);

private:
    std::shared_ptr<kit::Label> m_rankLabel;
    std::shared_ptr<kit::ImageView> m_photoImageView;
    std::shared_ptr<kit::Label> m_nameLabel;
    std::shared_ptr<kit::Button> m_followButton;
    std::shared_ptr<ResUser> m_user;
    long m_rank = 0;
    bool m_isFollowed = false;
};
