#pragma once

#include "service/BaseRequestion.h"

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

namespace kit {
class HttpOperation;
}

// An operation whose result is a model: the answer object is read as a Model (null when it cannot
// be), and request() also takes a success handler typed to that model:
//     class ReqHotNews : public ModelRequestion<ReqPageData, ResNewsList> { ... };
// Classes derived from such an operation keep its model and its typed request().
template<typename Executor, typename Model>
class ModelRequestion : public Executor {
public:
    using ResultHandler = std::function<void(const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<Model>&)>;

    using Executor::request;
    // Chosen only for handlers that take the model; a handler of the decoded result (std::any) and a
    // missing handler go to the executor's request() as they are.
    template<typename Handler>
    requires(std::is_invocable_v<Handler, const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<Model>&> && !std::is_invocable_v<Handler, const std::shared_ptr<kit::HttpOperation>&, const std::any&>)
        std::shared_ptr<kit::HttpOperation> request(Handler&& success, typename Executor::FailureHandler failure)
    {
        // Through the virtual request(), so that an operation's own checks run for typed handlers too.
        return this->request(BaseRequestion::resultHandler<Model>(ResultHandler(std::forward<Handler>(success))), std::move(failure));
    }

    // Runs on the decoding queue.
    kit::Result<std::any> responseObjectForResponse(const kit::HttpResponse& response, const kit::Bytes& data) override
    {
        auto result = Executor::responseObjectForResponse(response, data);
        if (!result)
            return result;
        return std::any(Model::initWithDictionary(BaseRequestion::answerObject(*result)));
    }
};
