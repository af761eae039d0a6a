#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace standin {

class FileBody;

// The pictures users upload (post photos, profile photos), each kept once under a name made of its
// content's SHA-256 and its kind ("<64 hex digits>.png" or ".jpg"): files in a folder of the data
// folder, or in memory without one. Rows of the database refer to them by name.
class PictureFiles {
public:
    // `folder` empty: kept in memory.
    explicit PictureFiles(std::filesystem::path folder = {});

    // Keeps `bytes` (a file written in full, then renamed into place) and returns its name; a
    // picture already kept is not written again. Thread-safe. Throws std::system_error when it
    // cannot be written (a full disk).
    std::string put(const std::string& bytes, std::string_view extension);
    // The bytes of a picture, or null for a name that is no picture kept here (nor anything but a
    // regular file under a picture's name). With a folder, the file is read whole: an answer sends it
    // with file() instead.
    std::shared_ptr<const std::string> get(std::string_view name) const;
    // A picture's file, opened to be sent from (nothing of it read), or null for a name that is no
    // picture kept here and in memory. Throws std::system_error when no more files may be opened.
    std::shared_ptr<const FileBody> file(std::string_view name) const;
    // Whether `name` has the form of a picture's name (so nothing else of the folder is reachable).
    static bool isName(std::string_view name);
    // The name `bytes` get: their SHA-256 in hexadecimal and ".<extension>".
    static std::string nameOf(std::string_view bytes, std::string_view extension);

    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    mutable std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> m_memory; // without a folder
};

} // namespace standin
