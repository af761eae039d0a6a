#pragma once

#include "service/ChangeUserNamePresenter.h"

#include <memory>
#include <string>

namespace kit {
class Button;
class Control;
}
class ChangeNamePresentView;

// Drives the rename card for the network manager: makes it when a session with a generated user
// name becomes current (at most one card at a time), presents it 0.5 s later, checks and sends the
// new name with ReqChangeUserName (after 0.25 s, both buttons closed to touches meanwhile), and on
// success closes the card (the request has renamed the session, stored it and posted
// "NotificationPhotoDidUpdated"). Closing the card logs the user out.
//
// The card is forgotten when any dismissal of it ends, whoever started it (close, a successful
// rename, or the popup's own reaction to a logout), so a later flagged session in the same run gets
// a card again. A presentation still pending when the card is forgotten does not happen.
//
// Lifetime: installed on the network manager at start-up and kept by it; the delays and request
// handlers hold the presenter only weakly. Main thread.
class ChangeNameCardPresenter : public ChangeUserNamePresenter, public std::enable_shared_from_this<ChangeNameCardPresenter> {
public:
    static constexpr double PresentDelay = 0.5;
    static constexpr double SubmitDelay = 0.25;

    bool hasChangeNameCard() const override { return m_card != nullptr; }
    void showChangeNameCard(const std::string& userName) override;

    // The card while it exists.
    const std::shared_ptr<ChangeNamePresentView>& changeNamePresentView() const { return m_card; }

    void submitButtonClick(kit::Control*);
    void closeButtonClick(kit::Control*);

private:
    void sendName(const std::shared_ptr<ChangeNamePresentView>&);
    void setButtonsEnabled(ChangeNamePresentView&, bool);

    std::shared_ptr<ChangeNamePresentView> m_card;
};
