#pragma once

#include "kit/store/SecureStore.h"

#include <memory>

namespace kit {

// Secret items in the desktop's Secret Service (libsecret), in the default collection.
class SecretServiceStore final : public SecureStore {
public:
    // None when no Secret Service answers on the session bus.
    static std::shared_ptr<SecretServiceStore> connect();

    Result<void> add(const std::string& service, const std::string& account, const Bytes& value) override;
    Result<std::optional<Bytes>> copy(const std::string& service, const std::string& account) override;
    Result<void> remove(const std::string& service, const std::string& account) override;

private:
    SecretServiceStore() = default;
};

}
