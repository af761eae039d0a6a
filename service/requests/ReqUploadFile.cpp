/*
 * Builds a multipart POST from the request's address, parameters, headers and file, starts it and
 * returns the running operation.
 */
#include "service/requests/ReqUploadFile.h"

#include "kit/net/HttpClient.h"

std::shared_ptr<kit::HttpOperation> ReqUploadFile::requestResult(ResultHandler success, FailureHandler failure)
{
    auto client = this->client();
    kit::MultipartFile file { m_paramName, m_fileName, m_mimeType, m_fileData };
    // The failure handler keeps a copy, as noteRedirectToOtherOrigin() needs the address the form
    // was sent to.
    auto address = URLString();
    auto request = client->multipartFormRequestWithMethod("POST", address, parameters().httpParameters(), file);
    addServiceHeaders(request);
    // The outcome goes to the caller as it came, a cancellation included.
    auto onFailure = [address, failure = std::move(failure)](const std::shared_ptr<kit::HttpOperation>& operation, const kit::Error& error) {
        // Done before the test for a handler, so it happens even when the caller gave none.
        noteRedirectToOtherOrigin(address, error);
        if (failure)
            failure(operation, RequestOutcome::failed(error));
    };
    auto operation = client->operationWithRequest(std::move(request), std::move(success), std::move(onFailure));
    operation->start();
    return operation;
}
