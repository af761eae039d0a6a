/*
 * Has the secure store open the keyring and handles the outcome: success notifies the network
 * manager, anything else becomes one line on stderr.
 */
#include "app/KeyringOpener.h"

#include "service/NetworkManager.h"

#include <cstdio>

bool KeyringOpener::start()
{
    return kit::SecureStore::openKeyringOnce([](const kit::SecureStore::Opening& outcome) {
        if (outcome.opened) {
            NetworkManager::manager().secureStoreChanged();
            return;
        }
        std::fprintf(stderr, "%s\n", consoleLine(outcome, kit::SecureStore::shared().description()).c_str());
    });
}

std::string KeyringOpener::consoleLine(const kit::SecureStore::Opening& outcome, const std::string& store)
{
    // An outcome without a failure text means that the user closed the dialog, so that is the
    // reason given.
    std::string why = outcome.failure ? *outcome.failure : "the dialog was dismissed";
    return "the keyring was not unlocked (" + why + "): the sign-in is kept in " + store + " for this run, and the keyring is not asked again until the app starts anew";
}
