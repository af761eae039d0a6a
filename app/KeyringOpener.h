#pragma once

#include "kit/store/SecureStore.h"

#include <string>

// The keyring at start-up. When it cannot be used without asking the user (locked, or no default
// collection yet), the run starts on the file store, which answers at once, and the desktop is
// asked once, on a worker thread (kit::SecureStore::openKeyringOnce()), while the window runs.
// Opened: the sign-in moves to the keyring (NetworkManager::secureStoreChanged()), which says so once
// on the console. Not opened (dismissed, or the question failed): said once on the console, and the
// file keeps the sign-in for the rest of the run; nothing is asked again. Main thread.
class KeyringOpener {
public:
    // Asks, when the keyring waits for it; answers whether it asked.
    static bool start();
    // The console line for an outcome that left the keyring closed; `store` names the store that
    // keeps the sign-in instead (kit::SecureStore::description()).
    static std::string consoleLine(const kit::SecureStore::Opening&, const std::string& store);
};
