#pragma once

#include <string>

// The forced change of user name, which the sign-in screens provide: start-up installs it on the
// network manager, which calls it when a session whose user name the server generated becomes
// current. Main thread only.
class ChangeUserNamePresenter {
public:
    virtual ~ChangeUserNamePresenter() = default;
    // True while a rename card exists (pending, shown or renaming).
    virtual bool hasChangeNameCard() const = 0;
    // Builds the rename card for the current user name and presents it.
    virtual void showChangeNameCard(const std::string& userName) = 0;
};
