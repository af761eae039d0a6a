#include "kit/store/AppDirectories.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kit {

namespace {
constexpr const char* AppFolder = "kaxolin";
std::mutex g_mutex;
std::filesystem::path g_root;

// The user's home folder from the password database; empty when it has none.
std::filesystem::path passwordDatabaseHome()
{
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    for (;;) {
        passwd entry {};
        passwd* found = nullptr;
        int err = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (err == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (err != 0 || !found || !found->pw_dir || found->pw_dir[0] != '/')
            return {};
        return found->pw_dir;
    }
}

// The app folder by the XDG rules; empty when there is no absolute base to put it in.
std::filesystem::path xdg(const char* var, const char* fallbackUnderHome)
{
    if (const char* v = std::getenv(var); v && *v == '/')
        return std::filesystem::path(v) / AppFolder;
    std::filesystem::path home;
    if (const char* h = std::getenv("HOME"); h && *h == '/')
        home = h;
    else
        home = passwordDatabaseHome();
    if (home.empty())
        return {};
    return home / fallbackUnderHome / AppFolder;
}

// The folder, made if missing; empty when it cannot be made or is not private to this user.
std::filesystem::path ensure(std::filesystem::path p)
{
    if (p.empty())
        return {};
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    // Made with mode 0700 at once: no moment in which it is open to others.
    if (::mkdir(p.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st { };
    if (::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    // Someone else's folder, or one others may write into (and so may have planted files in), is
    // never used.
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {};
    if ((st.st_mode & 077) != 0 && ::chmod(p.c_str(), 0700) != 0)
        return {};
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
