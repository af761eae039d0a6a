#pragma once

#include "kit/net/HttpTransport.h"

// The transport of a call that fails before anything is sent (a password that cannot be encrypted,
// a photo that cannot be encoded): every call it starts ends with its error, reported from the main
// run loop, so the caller's handlers run as for any failed call and the call can still be cancelled.
class LocalFailureTransport final : public kit::HttpTransport {
public:
    explicit LocalFailureTransport(kit::Error error)
        : m_error(std::move(error))
    {
    }

    std::shared_ptr<kit::TransportTask> start(kit::HttpRequest, Callbacks) override;

private:
    const kit::Error m_error;
};
