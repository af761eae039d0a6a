/*
 * Finds out whether settings and sign-in can outlast this run and reports what cannot. tell checks
 * once and gives the same findings to both text makers, so console and alert agree.
 */
#include "app/StorageNotice.h"

#include "kit/base/Localization.h"
#include "kit/store/AppDirectories.h"
#include "kit/store/Files.h"
#include "kit/store/SecureStore.h"
#include "kit/store/UserDefaults.h"
#include "kit/ui/AlertView.h"

#include <memory>
#include <vector>

// Settings need both places: if the user defaults keep changes but the data folder cannot be
// written, settingsKept is false.
StorageNotice::Findings StorageNotice::check()
{
    Findings findings;
    // Each user's settings file (the favourites-only alerts) lives in the data folder.
    findings.settingsKept = kit::UserDefaults::standard().keepsChanges() && kit::canWriteFilesIn(kit::AppDirectories::data());
    findings.signInKept = kit::SecureStore::shared().keepsItems();
    return findings;
}

std::optional<std::string> StorageNotice::consoleLine(const Findings& findings)
{
    if (findings.settingsKept && findings.signInKept)
        return std::nullopt;
    std::string what = !findings.settingsKept && !findings.signInKept ? "settings and sign-in" : !findings.settingsKept ? "settings"
                                                                                                                        : "sign-in";
    // The keyring part depends on the sign-in alone. With only the settings lost, the line starts
    // "settings cannot be saved" and leaves the keyring out.
    return what + " cannot be saved: the app's folders under $XDG_CONFIG_HOME and $XDG_DATA_HOME (or the home folder) cannot be written"
        + (findings.signInKept ? std::string() : " and no keyring answers") + "; they last until the app ends";
}

std::optional<std::string> StorageNotice::message(const Findings& findings)
{
    if (findings.settingsKept && findings.signInKept)
        return std::nullopt;
    if (!findings.settingsKept && !findings.signInKept)
        return kit::localizedString("storage_unsaved_settings_and_signin");
    // Exactly one flag is false here, so settingsKept alone decides which text fits.
    return kit::localizedString(findings.settingsKept ? "storage_unsaved_signin" : "storage_unsaved_settings");
}

void StorageNotice::tell(std::ostream& console)
{
    Findings findings = check();
    auto line = consoleLine(findings);
    if (!line)
        return;
    console << *line << "\n";
    // Since there is a console line, message has a text too: both return none under the same
    // condition.
    auto alert = std::make_shared<kit::AlertView>(kit::localizedString("storage_unsaved_title"), message(findings),
        std::weak_ptr<kit::AlertViewDelegate>(), kit::localizedString("storage_unsaved_ok"), std::vector<std::string> {});
    alert->show();
}
