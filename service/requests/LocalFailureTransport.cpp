#include "service/requests/LocalFailureTransport.h"

#include "kit/base/RunLoop.h"

namespace {

// Nothing runs, so there is nothing to stop: the operation reports its own cancellation.
class LocalFailureTask final : public kit::TransportTask {
public:
    void cancel() override { }
};

}

std::shared_ptr<kit::TransportTask> LocalFailureTransport::start(kit::HttpRequest, Callbacks callbacks)
{
    kit::RunLoop::main().post([completion = std::move(callbacks.completion), error = m_error] { completion(error); });
    return std::make_shared<LocalFailureTask>();
}
