#pragma once

#include "kit/base/Bytes.h"
#include "service/BaseRequestion.h"

// Sends one file to the service as a multipart form: the common parameters as text parts (in
// ascending order of key), then the file part. Same address, parameters and headers as every call,
// but the outcome goes straight to the caller: no error mapping, no renewal of the session, no
// alerts; a cancelled upload reaches the failure handler as RequestOutcome::cancelled() (-999).
class ReqUploadFile : public BaseRequestion, public StandardRequestion {
public:
    using ResultHandler = StandardRequestion::ResultHandler;
    using FailureHandler = StandardRequestion::FailureHandler;

    // Returns the running operation; a success acknowledges the upload. Handlers run on the main
    // thread and either may be empty.
    std::shared_ptr<kit::HttpOperation> upload(Acknowledgement success, FailureHandler failure)
    {
        return requestResult(acknowledging(std::move(success)), std::move(failure));
    }

    // The form field name of the file part.
    const std::string& paramName() const { return m_paramName; }
    void setParamName(std::string name) { m_paramName = std::move(name); }
    const kit::Bytes& fileData() const { return m_fileData; }
    void setFileData(kit::Bytes data) { m_fileData = std::move(data); }
    const std::string& fileName() const { return m_fileName; }
    void setFileName(std::string name) { m_fileName = std::move(name); }
    const std::string& mimeType() const { return m_mimeType; }
    void setMimeType(std::string type) { m_mimeType = std::move(type); }

protected:
    // Sends the form; the answer object is the result.
    std::shared_ptr<kit::HttpOperation> requestResult(ResultHandler, FailureHandler) override;

private:
    std::string m_paramName;
    kit::Bytes m_fileData;
    std::string m_fileName;
    std::string m_mimeType;
};
