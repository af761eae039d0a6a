#pragma once

#include "service/RequestOutcome.h"
#include "ui/BaseTextInputViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class Control;
class HttpOperation;
}
class ResComment;

// The base of the two comment editors (on a match, on a news post): one full-screen text area with
// "send" in the navigation bar, titled "post_comments". A reply shows the answered comment as the
// placeholder ("reply", "@", the user name, ":", the text). At most 500 UTF-16 units; "send" is
// enabled while the text holds more than white space and line breaks (BaseTextInputViewController);
// sending applies the login and bound-mobile gates,
// sends the text as typed (the request itself tells the comment lists to reload, also when the user
// has already left the editor) and, on success, shows "comment_success" and goes back once it has
// hidden. A failure shows its message and enables "send" again, keeping the text. The request's
// handlers and the way back hold the editor weakly: an editor that is left hears nothing. Main
// thread.
class BasePostCommentViewController : public BaseTextInputViewController {
public:
    static constexpr long MaximumLength = 500;

    BasePostCommentViewController();
    ~BasePostCommentViewController() override;

    const std::shared_ptr<ResComment>& replyToComment() const { return m_replyToComment; }
    // The comment answered; none for a new comment. Set before the view loads.
    void setReplyToComment(std::shared_ptr<ResComment> comment) { m_replyToComment = std::move(comment); }
    void viewDidLoad() override;
    void doneButtonClick(kit::Control*) override;

protected:
    long maximumLength() const override;
    const char* doneButtonTitleKey() const override;
    using SendSuccess = std::function<void(const std::shared_ptr<kit::HttpOperation>&)>;
    using SendFailure = std::function<void(const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome&)>;

    // Sends the comment on the editor's subject, replying to `replyToId` when set.
    virtual std::shared_ptr<kit::HttpOperation> sendComment(const std::string& text, const std::optional<std::string>& replyToId, SendSuccess, SendFailure) = 0;
    // How long "comment_success" shows; none for the HUD's default delay.
    virtual std::optional<double> successNoticeDelay() const = 0;

private:
    void didSend();
    void didFail(const RequestOutcome&);

    std::shared_ptr<ResComment> m_replyToComment;
};
