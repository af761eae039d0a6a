#pragma once

#include "kit/store/SecureStore.h"

#include <memory>
#include <string_view>

namespace kit {

// Secret items in the desktop's Secret Service (libsecret), in the default collection.
class SecretServiceStore final : public SecureStore {
public:
    // None when no Secret Service answers on the session bus. A bus address (DBUS_SESSION_BUS_ADDRESS)
    // none of whose entries names a transport of D-Bus (such as "disabled:") reaches no bus: that
    // fails at once, without loading libsecret.
    static std::shared_ptr<SecretServiceStore> connect();
    // Whether one of the address's entries names a transport of D-Bus (unix, launchd, systemd, tcp,
    // nonce-tcp, unixexec, autolaunch, vsock), through which a bus may answer.
    static bool hasUsableTransport(std::string_view busAddress);

    Result<void> add(const std::string& service, const std::string& account, const Bytes& value) override;
    Result<std::optional<Bytes>> copy(const std::string& service, const std::string& account) override;
    Result<void> remove(const std::string& service, const std::string& account) override;
    std::string description() const override { return "the keyring"; }

private:
    SecretServiceStore() = default;
};

}
