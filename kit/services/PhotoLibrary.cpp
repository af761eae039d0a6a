#include "kit/services/PhotoLibrary.h"

#include "kit/services/ImageDecoder.h"
#include "kit/ui/Image.h"

#include <algorithm>
#include <cctype>

namespace kit {

PhotoLibrary& PhotoLibrary::shared()
{
    static auto* library = new PhotoLibrary;
    return *library;
}

void PhotoLibrary::setFolder(std::filesystem::path folder)
{
    m_folder = std::move(folder);
    m_images.clear();
}

void PhotoLibrary::setImages(std::vector<std::shared_ptr<const Image>> images)
{
    m_folder.reset();
    m_images = std::move(images);
}

std::vector<std::shared_ptr<const Image>> PhotoLibrary::photos() const
{
    if (!m_folder)
        return m_images;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(*m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (it->is_regular_file(ec) && (extension == ".jpg" || extension == ".jpeg" || extension == ".png"))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::shared_ptr<const Image>> out;
    for (const auto& file : files) {
        if (auto image = ImageDecoder::decodeFile(file))
            out.push_back(*image);
    }
    return out;
}

void PhotoLibrary::reset()
{
    m_folder.reset();
    m_images.clear();
}

}
