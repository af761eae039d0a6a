#pragma once

#include "kit/base/RunLoop.h"
#include "kit/net/AnswerFileTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ReachabilityMonitor.h"
#include "races/LiveBroadcastViewController.h"
#include "service/NetworkManager.h"
#include "service/ServiceSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

// Fills a live list shown in a window as the app does: its first full load, through its own
// request, answered in-process with the feed text (an answer file of a private folder served by
// kit::AnswerFileTransport, which the network manager takes the first time this is called, before
// anything else of the process uses the manager). Runs the main loop until the list holds the
// matches (its load starts 0.25 s after it is shown); false when they did not come.
inline bool loadLiveList(const LiveBroadcastViewController& list, const std::string& feedText)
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
    std::ofstream(folder.path / "score.json", std::ios::binary | std::ios::trunc) << feedText;
    return kit::RunLoop::main().runUntil([&] { return list.originalRaces() && !list.originalRaces()->empty(); }, 30.0);
}
