/*
 * Picks the resources folder: an override if one is set, otherwise a default worked out once and
 * kept.
 */
#include "kit/base/Resources.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace kit {

namespace {
std::mutex g_mutex;
std::filesystem::path g_override;

std::filesystem::path defaultDirectory()
{
    if (const char* env = std::getenv("KAXOLIN_RESOURCES"); env && *env)
        return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "resources";
        // A "resources" folder counts only if it holds "strings"; another folder of that name is
        // passed over.
        if (std::filesystem::is_directory(beside / "strings", ec))
            return beside;
    }
    return KAXOLIN_RESOURCE_DIR;
}
}

std::filesystem::path Resources::directory()
{
    std::lock_guard lock(g_mutex);
    if (!g_override.empty())
        return g_override;
    // Computed at the first call without an override; later changes to the environment variable
    // are not seen.
    static const std::filesystem::path fallback = defaultDirectory();
    return fallback;
}

void Resources::setDirectory(std::filesystem::path p)
{
    std::lock_guard lock(g_mutex);
    g_override = std::move(p);
}

}
