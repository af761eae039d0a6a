#pragma once

#include "kit/net/AnswerFileTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ReachabilityMonitor.h"
#include "service/NetworkManager.h"
#include "service/ServiceSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace benchsupport {

// Answers the screens' own requests in-process: `text` becomes the answer of the operation whose
// answer file is `fileName` ("score.json", "diary.json", "team/search.json"), in a private folder
// served by kit::AnswerFileTransport. The network manager takes the transport the first time this
// is called, before anything else of the process uses the manager. False when the folder could not
// be made.
inline bool serveAnswer(const std::string& fileName, const std::string& text)
{
    // A private folder, removed when the process ends.
    struct Folder {
        Folder()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "kaxolin-bench-XXXXXX").string();
            if (mkdtemp(pattern.data()))
                path = pattern;
        }
        ~Folder()
        {
            std::error_code ec;
            if (!path.empty())
                std::filesystem::remove_all(path, ec);
        }
        std::filesystem::path path;
    };
    static const Folder folder;
    static const bool installed = [] {
        NetworkManager::setTransport(kit::AnswerFileTransport::create(folder.path, ServiceSettings::current().apiRoot));
        auto network = kit::ReachabilityMonitor::create([] { return kit::ReachabilityMonitor::Status::Reachable; });
        network->startMonitoring();
        NetworkManager::manager().unauth()->setNetwork(network);
        return true;
    }();
    if (folder.path.empty() || !installed)
        return false;
    const auto path = folder.path / fileName;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return true;
}

}
