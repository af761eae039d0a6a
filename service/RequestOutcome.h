#pragma once

#include "kit/base/Error.h"

#include <optional>
#include <string>

// How a server operation ended, as its caller is told: it succeeded, it failed with an error the
// screen shows, it failed after an app-wide alert of the network manager has told the user already
// (update required, session ended, maintenance), or it was cancelled.
//
// A failure handler gets one of the last three; a list load's completion (BaseRefreshViewController)
// gets any of the four. Who is told of a cancellation:
// - the executors (BaseGetRequestion, BasePostRequestion and every operation on them) call no
//   handler for a cancelled call, so a screen never sees Cancelled from them (the refresh base
//   relies on a replaced load never completing);
// - an upload (ReqUploadFile) reports its cancellation to its failure handler as Cancelled, whose
//   error is the URL error -999.
// An error of -999 is always a cancellation: failed() with it gives Cancelled, never Failed.
class RequestOutcome {
public:
    enum class Kind {
        Succeeded,
        Failed,
        AlertShown,
        Cancelled,
    };

    static RequestOutcome succeeded() { return RequestOutcome(Kind::Succeeded, std::nullopt); }
    // Failed with the error; Cancelled when the error is -999.
    static RequestOutcome failed(kit::Error error)
    {
        Kind kind = error.isCancelled() ? Kind::Cancelled : Kind::Failed;
        return RequestOutcome(kind, std::move(error));
    }
    static RequestOutcome alertShown() { return RequestOutcome(Kind::AlertShown, std::nullopt); }
    static RequestOutcome cancelled() { return RequestOutcome(Kind::Cancelled, kit::Error::url(kit::URLError::Cancelled)); }

    Kind kind() const { return m_kind; }
    bool isSuccess() const { return m_kind == Kind::Succeeded; }
    bool isFailure() const { return m_kind == Kind::Failed; }
    bool isAlertShown() const { return m_kind == Kind::AlertShown; }
    bool isCancelled() const { return m_kind == Kind::Cancelled; }

    // The error of a failure, or the -999 of a cancellation; none after a success or an alert.
    const std::optional<kit::Error>& error() const { return m_error; }
    // What a screen shows for this outcome: a failure's message; none for the other kinds.
    std::optional<std::string> message() const { return isFailure() ? m_error->message : std::nullopt; }

    friend bool operator==(const RequestOutcome&, const RequestOutcome&) = default;

private:
    RequestOutcome(Kind kind, std::optional<kit::Error> error)
        : m_kind(kind)
        , m_error(std::move(error))
    {
    }

    Kind m_kind;
    std::optional<kit::Error> m_error;
};
