#include "standin/storage/PictureFiles.h"

#include <openssl/sha.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace standin {

PictureFiles::PictureFiles(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
}

std::string PictureFiles::nameOf(std::string_view bytes, std::string_view extension)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    static const char* digits = "0123456789abcdef";
    std::string name;
    name.reserve(SHA256_DIGEST_LENGTH * 2 + 1 + extension.size());
    for (unsigned char c : digest) {
        name += digits[c >> 4];
        name += digits[c & 15];
    }
    name += '.';
    name += extension;
    return name;
}

bool PictureFiles::isName(std::string_view name)
{
    constexpr std::size_t digits = SHA256_DIGEST_LENGTH * 2;
    if (name.size() != digits + 4 || (name.substr(digits) != ".png" && name.substr(digits) != ".jpg"))
        return false;
    for (char c : name.substr(0, digits)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

std::string PictureFiles::put(const std::string& bytes, std::string_view extension)
{
    std::string name = nameOf(bytes, extension);
    std::lock_guard lock(m_mutex);
    if (m_folder.empty()) {
        m_memory.try_emplace(name, std::make_shared<const std::string>(bytes));
        return name;
    }
    std::error_code error;
    auto target = m_folder / name;
    if (std::filesystem::is_regular_file(target, error) && std::filesystem::file_size(target, error) == bytes.size())
        return name;
    std::filesystem::create_directories(m_folder, error);
    // Written under a temporary name first, so a picture's name never stands for part of it.
    auto temporary = m_folder / (name + ".part");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write the picture " + temporary.string());
    }
    std::filesystem::rename(temporary, target, error);
    if (error)
        throw std::runtime_error("cannot write the picture " + target.string() + ": " + error.message());
    return name;
}

std::shared_ptr<const std::string> PictureFiles::get(std::string_view name) const
{
    if (!isName(name))
        return nullptr;
    if (m_folder.empty()) {
        std::lock_guard lock(m_mutex);
        auto it = m_memory.find(name);
        return it == m_memory.end() ? nullptr : it->second;
    }
    std::ifstream in(m_folder / std::string(name), std::ios::binary);
    if (!in)
        return nullptr;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::make_shared<const std::string>(std::move(bytes));
}

} // namespace standin
