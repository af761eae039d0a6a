// libFuzzer target: bytes as a keyed archive, as the user defaults file, as the file secure store
// and as a user's settings file. Loading never throws or crashes, what loads archives again the same
// way, and values of any bytes can be stored. A settings store says each damaged file it sets
// aside on the error output: fuzz/smoke.sh closes this target's.
#include "kit/store/AppDirectories.h"
#include "kit/store/FileSecureStore.h"
#include "kit/store/Files.h"
#include "kit/store/KeyedArchive.h"
#include "kit/store/UserDefaults.h"
#include "service/CustomUserDefault.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

const std::filesystem::path& folder()
{
    static const std::filesystem::path path = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "kaxolin-fuzz-stores-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        kit::AppDirectories::setRoot(pattern);
        return std::filesystem::path(pattern);
    }();
    return path;
}

// Removes the copies a store set aside beside its file ("<name>.damaged", ...), so that each input
// finds the folder as the first did.
void removeSetAside(const std::filesystem::path& file)
{
    const std::string prefix = file.filename().string() + ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        std::error_code ignored;
        if (entry.path().filename().string().starts_with(prefix))
            std::filesystem::remove(entry.path(), ignored);
    }
}

void checkArchive(const kit::Bytes& bytes)
{
    auto value = kit::KeyedArchive::unarchive(bytes);
    if (!value)
        return;
    auto again = kit::KeyedArchive::archive(*value);
    auto reread = kit::KeyedArchive::unarchive(again);
    if (!reread || kit::KeyedArchive::archive(*reread) != again)
        std::abort();
}

void checkDefaults(const kit::Bytes& bytes)
{
    auto file = folder() / "defaults.json";
    if (!kit::writeFileAtomically(file, bytes))
        return;
    auto defaults = kit::UserDefaults::atPath(file);
    for (const char* key : { "a", "RaceSortByValue", "" }) {
        (void)defaults->integerForKey(key);
        (void)defaults->boolForKey(key);
        (void)defaults->doubleForKey(key);
        (void)defaults->stringForKey(key);
    }
    std::string text = kit::toString(bytes);
    defaults->setString(text, text);
    defaults->setInteger("n", static_cast<int64_t>(bytes.size()));
    if (!defaults->loadError() && !defaults->synchronize())
        std::abort();
    removeSetAside(file);
}

void checkSecureStore(const kit::Bytes& bytes)
{
    auto file = folder() / "secure-store.json";
    if (!kit::writeFileAtomically(file, bytes))
        return;
    kit::FileSecureStore store(file);
    (void)store.copy("s", "a");
    std::string text = kit::toString(bytes);
    (void)store.add(text, text, bytes);
    (void)store.remove("s", "a");
}

void checkUserSettings(const kit::Bytes& bytes)
{
    auto file = folder() / "data" / "UserDefault" / "fuzz";
    std::filesystem::create_directories(file.parent_path());
    if (!kit::writeFileAtomically(file, bytes))
        return;
    auto store = CustomUserDefault::initWithUserId(std::string("fuzz"));
    store->setObject(kit::toString(bytes), kit::toString(bytes));
    removeSetAside(file);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kit::Bytes bytes(data, data + size);
    checkArchive(bytes);
    checkDefaults(bytes);
    checkSecureStore(bytes);
    checkUserSettings(bytes);
    return 0;
}
