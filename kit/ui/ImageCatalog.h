#pragma once

#include "kit/ui/Image.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class TestHooks;

// The app's image set: every *.json manifest in resources/images/ (one per area of the app),
// read in file-name order and merged. Each manifest is an object of image names:
//   "back_normal":       { "size": [9, 15], "file": "back_normal.png" }
//   "race_star_normal0": { "size": [20, 20], "shape": "circle", "color": "F9C716" }
// "size" (points) is required; "file" is a PNG beside the manifests drawn at 2 pixels a point;
// without one the image draws as a placeholder "shape" ("rect", "circle" or "roundrect") in
// "color" (hex, grey when missing). A name the set lacks is no image. Faults in a manifest (not
// JSON, a bad entry, a name given twice, a missing file) never stop the app: the entry is skipped
// (or, for a missing file, drawn as its placeholder) and the fault is listed in problems().
class ImageCatalog {
public:
    static ImageCatalog& shared();

    std::shared_ptr<const Image> imageNamed(std::string_view name);
    bool contains(std::string_view name);
    std::vector<std::string> names();
    std::vector<std::string> problems();

    // Adds or replaces one image (tests that need an image of a given size).
    void registerImage(const std::string& name, Size, Image::Placeholder = {});

private:
    friend class TestHooks;
    // Forgets everything; the next lookup reads the manifests of Resources::directory() again.
    void reset();

    void loadLocked();
    void loadManifest(const std::filesystem::path&);

    std::mutex m_mutex;
    bool m_loaded = false;
    std::map<std::string, std::shared_ptr<const Image>, std::less<>> m_images;
    std::map<std::string, std::string, std::less<>> m_sources; // name → manifest file name
    std::vector<std::string> m_problems;
};

}
