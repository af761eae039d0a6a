#pragma once

#include "kit/base/RunLoop.h"
#include "service/BaseRequestion.h"

#include <functional>
#include <memory>

namespace kit {
class HttpOperation;
}

// An operation whose result is a model:
//     class ReqHotNews : public ModelRequestion<ReqPageData, ResNewsList> { ... };
// The answer object is read as a Model on the decoding queue, straight from the JSON the envelope
// check gives (null when the model cannot be read from it), and request() takes a success handler
// typed to that model, which gets it as it was built; it replaces the executor's acknowledging
// request(). Classes derived from such an operation keep its model and its request(); what follows
// a success for the whole app is didSucceedWithModel(), handed the same model on the main thread
// before the handlers.
template<typename Executor, typename Model>
class ModelRequestion : public Executor {
public:
    using ModelHandler = std::function<void(const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<Model>&)>;

    // Sends the call; the outcomes are handled as by the executor's request().
    std::shared_ptr<kit::HttpOperation> request(ModelHandler success, typename Executor::FailureHandler failure)
    {
        // Through the virtual requestResult(), so that an operation's own checks run.
        return this->requestResult(deliveringModel(std::move(success)), std::move(failure));
    }

    // Decoding queue: the model of an answer, or the error of its envelope.
    kit::Result<std::shared_ptr<Model>> modelForResponse(const kit::HttpResponse& response, const kit::Bytes& data)
    {
        auto answer = this->answerForResponse(response, data);
        if (!answer)
            return answer.error();
        return modelForAnswer(answer.value().root());
    }

protected:
    // Decoding queue: the model read from an accepted answer object.
    virtual kit::Result<std::shared_ptr<Model>> modelForAnswer(const kit::JsonValue& answer)
    {
        return std::shared_ptr<Model>(Model::initWithDictionary(answer));
    }

    // Main thread: BaseRequestion::didSucceed() with the model made (null when the answer object
    // held none that could be read); nothing unless the operation says so.
    virtual void didSucceedWithModel(const std::shared_ptr<Model>&) { }

private:
    // An operation with a model says what follows its success in didSucceedWithModel().
    void didSucceed() final { }

    void queueSuccessAftermath(const std::any& result) final
    {
        auto self = std::static_pointer_cast<ModelRequestion>(this->shared_from_this());
        kit::RunLoop::main().post([self = std::move(self), model = modelOf(result)] { self->didSucceedWithModel(model); });
    }

    // The model in the client's std::any; null for any other result. The only place it is taken
    // out of it.
    static std::shared_ptr<Model> modelOf(const std::any& result)
    {
        auto* model = std::any_cast<std::shared_ptr<Model>>(&result);
        return model ? *model : nullptr;
    }

    kit::Result<std::any> resultForAnswer(kit::JsonDocument&& answer) final
    {
        auto model = modelForAnswer(answer.root());
        if (!model)
            return model.error();
        return std::any(std::move(model).value());
    }

    // The handler of the untyped route for a typed one.
    static typename Executor::ResultHandler deliveringModel(ModelHandler success)
    {
        if (!success)
            return nullptr;
        return [success = std::move(success)](const std::shared_ptr<kit::HttpOperation>& operation, const std::any& result) { success(operation, modelOf(result)); };
    }
};
