#pragma once

#include "community/UserProfileView.h"

class MyProfileHeadContent;

namespace kit {
class Button;
}

// The view of the "me" tab: the profile page restyled for the signed-in user. Its action button is
// the daily check-in button; the coin icon and balance sit under the name; a bordered login button
// takes the check-in button's place while nobody is logged in. The owner hands it a content value
// (setContent), which sets the texts, the photo and which parts show; the view places the name by
// the session: with a session, the name and the coin row are centred together on the photo,
// without one the name alone. Main thread.
class MyProfileView : public UserProfileView {
public:
    static constexpr double NameToCoinGap = 3;

    explicit MyProfileView(const kit::Rect& frame = {});

    const std::shared_ptr<kit::ImageView>& coinImageView() const { return m_coinImageView; }
    kit::Label& coinLabel() const { return *m_coinLabel; }
    const std::shared_ptr<kit::Button>& loginButton() const { return m_loginButton; }

    // Shows the content and lays the head out again.
    void setContent(const MyProfileHeadContent&);

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::ImageView> m_coinImageView;
    std::shared_ptr<kit::Button> m_loginButton;
    std::shared_ptr<kit::Label> m_coinLabel;
};
