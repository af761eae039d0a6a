#pragma once

#include "service/BaseRequestion.h"
#include "service/requests/PasswordField.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// An operation with password fields, which travel encrypted (PasswordField): a call whose set
// password cannot be encrypted is not sent, and its failure handler gets the PasswordCipher error.
//     class ReqChangePassword : public PasswordRequestion<BaseGetRequestion> { ... };
template<typename Executor>
class PasswordRequestion : public Executor {
protected:
    std::shared_ptr<kit::HttpOperation> requestResult(typename Executor::ResultHandler success, typename Executor::FailureHandler failure) override
    {
        if (auto error = PasswordField::check(passwordFields()))
            return this->failLocally(*error, std::move(failure), BaseRequestion::CancellationReport::None);
        return Executor::requestResult(std::move(success), std::move(failure));
    }

    // The clear-text password fields of the operation.
    virtual std::vector<const std::optional<std::string>*> passwordFields() const = 0;
};
