#pragma once

#include "kit/base/GLibHandles.h"
#include "kit/store/SecureStore.h"

#include <memory>
#include <string_view>

typedef struct _SecretService SecretService;

namespace kit {

// Secret items in the desktop's Secret Service (libsecret), in the default collection.
//
// add(), copy() and remove() never make the desktop ask the user anything: an item in a locked
// collection, or a default collection that is locked or not made yet, fails with Unavailable
// rather than waiting for a dialog. open() is the one call that may ask (unlock the default
// collection, or make it): it waits as long as the desktop's dialog is open, so it is called on a
// worker thread, never on the main one. The calls may come from any thread; libsecret's sync calls
// each run on a main context of their own.
class SecretServiceStore final : public SecureStore {
public:
    // How the default collection stands, found without asking the user.
    enum class Access { Open,
        Locked,
        Missing };

    // None when no Secret Service answers on the session bus. A bus address (DBUS_SESSION_BUS_ADDRESS)
    // none of whose entries names a transport of D-Bus (such as "disabled:") reaches no bus: that
    // fails at once, without loading libsecret. The bus, once reached, no longer ends the process
    // when it goes away (GDBus's default for the shared session connection): the calls then fail.
    static std::shared_ptr<SecretServiceStore> connect();
    // Whether one of the address's entries names a transport of D-Bus (unix, launchd, systemd, tcp,
    // nonce-tcp, unixexec, autolaunch, vsock), through which a bus may answer.
    static bool hasUsableTransport(std::string_view busAddress);

    // Asks the service once, without a prompt.
    Result<Access> access() const;
    // Makes the default collection usable: unlocks it, or makes it when there is none ("Default
    // keyring"), either of which the desktop may ask the user about. True when it is open after,
    // false when the user dismissed the dialog. Blocks until the dialog ends: worker threads only.
    Result<bool> open();

    Result<void> add(const std::string& service, const std::string& account, const Bytes& value) override;
    Result<std::optional<Bytes>> copy(const std::string& service, const std::string& account) override;
    Result<void> remove(const std::string& service, const std::string& account) override;
    std::string description() const override { return "the keyring"; }

private:
    explicit SecretServiceStore(GObjectHandle<SecretService> service);

    GObjectHandle<SecretService> m_service;
};

}
