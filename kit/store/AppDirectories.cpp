#include "kit/store/AppDirectories.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace kit {

namespace {
constexpr const char* AppFolder = "kaxolin";
std::mutex g_mutex;
std::filesystem::path g_root;

std::filesystem::path xdg(const char* var, const char* fallbackUnderHome)
{
    if (const char* v = std::getenv(var); v && *v == '/')
        return std::filesystem::path(v) / AppFolder;
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home && *home ? home : "/tmp";
    return base / fallbackUnderHome / AppFolder;
}

std::filesystem::path ensure(std::filesystem::path p)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(p, ec)) {
        std::filesystem::create_directories(p, ec);
        std::filesystem::permissions(p, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
    }
    return p;
}

std::filesystem::path resolve(const char* sub, const char* var, const char* fallback)
{
    std::filesystem::path root;
    {
        std::lock_guard lock(g_mutex);
        root = g_root;
    }
    return ensure(root.empty() ? xdg(var, fallback) : root / sub);
}
}

std::filesystem::path AppDirectories::config()
{
    return resolve("config", "XDG_CONFIG_HOME", ".config");
}
std::filesystem::path AppDirectories::data()
{
    return resolve("data", "XDG_DATA_HOME", ".local/share");
}
std::filesystem::path AppDirectories::cache()
{
    return resolve("cache", "XDG_CACHE_HOME", ".cache");
}

void AppDirectories::setRoot(const std::filesystem::path& root)
{
    std::lock_guard lock(g_mutex);
    g_root = root;
}

}
