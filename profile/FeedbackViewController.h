#pragma once

#include "service/RequestOutcome.h"
#include "ui/BaseTextInputViewController.h"

#include <memory>

namespace kit {
class Control;
}

// The feedback screen the settings push for a signed-in user: one text of at most 2000 UTF-16
// units (measured on the text an edit leaves), sent as typed through "user/feedback" by "submit",
// which is enabled while the text holds more than blanks and line breaks. While the text is sent
// the screen waits under the spinner with "submit" disabled; on success "submit_success" shows and
// the screen goes back once it has hidden; on failure the error's message shows for 2 s, "submit"
// is enabled again and the text stays. The success handler holds the screen weakly, the failure
// handler until it has run. Main thread.
class FeedbackViewController : public BaseTextInputViewController {
public:
    static constexpr long MaximumLength = 2000;

    void viewDidLoad() override;
    void doneButtonClick(kit::Control*) override;

protected:
    long maximumLength() const override;
    const char* doneButtonTitleKey() const override;

private:
    std::shared_ptr<kit::HttpOperation> sendFeedback(const std::string& content);
    void didSend();
    void didFail(const RequestOutcome&);
};
