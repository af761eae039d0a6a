#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace standin {

// The club badges the stand-in serves at "team/b/<betradar id>.png": a shield in the club's two
// colours with the initials of its English name, drawn with cairo. Drawn once per club and kept;
// thread-safe, so handlers that only read the world may ask for them at the same time.
class TeamLogo {
public:
    static constexpr int size = 120;

    // The PNG of a club, drawn on first use.
    std::shared_ptr<const std::string> png(const std::string& key, const std::string& englishName, const std::uint32_t colours[2]);
    // Draws one badge.
    static std::string draw(const std::string& englishName, const std::uint32_t colours[2]);

private:
    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<const std::string>> m_cache;
};

}
