#include "service/requests/ReqUploadFile.h"

#include "kit/net/HttpClient.h"

std::shared_ptr<kit::HttpOperation> ReqUploadFile::requestResult(ResultHandler success, FailureHandler failure)
{
    auto client = this->client();
    kit::MultipartFile file { m_paramName, m_fileName, m_mimeType, m_fileData };
    auto request = client->multipartFormRequestWithMethod("POST", URLString(), parameters().httpParameters(), file);
    addServiceHeaders(request);
    // The outcome goes to the caller as it came, a cancellation included.
    kit::HttpOperation::FailureHandler onFailure;
    if (failure) {
        onFailure = [failure = std::move(failure)](const std::shared_ptr<kit::HttpOperation>& operation, const kit::Error& error) {
            failure(operation, RequestOutcome::failed(error));
        };
    }
    auto operation = client->operationWithRequest(std::move(request), std::move(success), std::move(onFailure));
    operation->start();
    return operation;
}
