#include "service/requests/ReqUploadFile.h"

#include "kit/net/HttpClient.h"

std::shared_ptr<kit::HttpOperation> ReqUploadFile::upload(SuccessHandler success, FailureHandler failure)
{
    auto self = std::static_pointer_cast<ReqUploadFile>(shared_from_this());
    auto& client = http();
    kit::MultipartFile file { m_paramName, m_fileName, m_mimeType, m_fileData };
    auto request = client->multipartFormRequestWithMethod("POST", URLString(), parameters().httpParameters(), file);
    addServiceHeaders(request);
    auto onSuccess = [self, success](const std::shared_ptr<kit::HttpOperation>& operation, const std::any& result) {
        self->releaseHttp();
        if (success)
            success(operation, result);
    };
    auto onFailure = [self, failure](const std::shared_ptr<kit::HttpOperation>& operation, const kit::Error& error) {
        self->releaseHttp();
        if (failure)
            failure(operation, error);
    };
    auto operation = client->operationWithRequest(std::move(request), std::move(onSuccess), std::move(onFailure));
    operation->start();
    return operation;
}
