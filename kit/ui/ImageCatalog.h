#pragma once

#include "kit/base/Json.h"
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

// The app's image set: every *.json manifest in resources/images/ (one per area of the app, and
// kit.json for the platform's own pictures, such as the text field's clear button), read in
// file-name order and merged. Each manifest is an object of image names:
//   "back_normal": { "size": [9, 15], "shape": "rect", "color": "FFFFFF",
//                    "art": [ { "icon": "go-previous-symbolic", "tint": "FFFFFF", "crop": [3, 1, 10, 14] } ] }
//   "empty_refresh_normal": { "size": [90, 30], "art": [
//       { "svg": "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 90 30'>...</svg>" },
//       { "text": "refresh", "color": "10AF80", "size": 13, "bold": true } ] }
//   "photo_frame": { "size": [40, 40], "file": "photo_frame.png" }
// "size" (points) is required: layouts take it as the image's size, whatever the art.
// "art" is the picture as vector layers, drawn in order at the scale it is shown at:
//   - "icon": an icon of the installed icon theme (IconTheme, read from its scalable folders at
//     run time, never copied into the project), usually tinted;
//   - "svg": a small drawing written as an SVG document;
//   - "text": a strings-table key whose text is drawn centred (it follows the language), in
//     "color" (white when missing), "size" points (13) and "bold" (false).
//   Each layer may give "frame" ([x, y, w, h] in the image's points; the whole box when missing),
//   "crop" (the part of the icon or drawing fitted into the frame, in its own units), "stretch"
//   (true: fill the frame in both directions, for backgrounds drawn at any size; the drawing's root
//   then says preserveAspectRatio='none') and "tint" (hex: every painted pixel in that colour).
// "file" is a PNG beside the manifests drawn at 2 pixels a point, for pictures that are neither.
// "shape" ("rect", "circle" or "roundrect") in "color" (hex, grey when missing) is the placeholder
// an image draws as when it has no art, or its art or file cannot be drawn.
// The manifests are read on the first lookup, but an entry is made into an image (its theme icons
// found) only when its name is first asked for; names() and problems() make every entry, and
// problems() also checks that librsvg can draw every drawing (one it cannot draws as its entry's
// placeholder, as a missing theme icon does). A name the set lacks is no image. Faults in a manifest (not JSON, a bad entry or layer, a name
// given twice, a missing file or theme icon) never stop the app: the entry is skipped (or, for a
// missing file or theme icon, or a drawing librsvg cannot read, drawn as its placeholder) and the
// fault is listed in problems().
class ImageCatalog {
public:
    static ImageCatalog& shared();

    std::shared_ptr<const Image> imageNamed(std::string_view name);
    bool contains(std::string_view name);
    std::vector<std::string> names();
    std::vector<std::string> problems();

    // The icon theme the "icon" layers come from.
    static constexpr const char* IconTheme = "Adwaita";
    // The SVG file of a theme icon in the installed theme ($XDG_DATA_DIRS); empty when missing.
    static std::filesystem::path themeIconFile(std::string_view name);

    // Adds or replaces one image (tests that need an image of a given size).
    void registerImage(const std::string& name, Size, Image::Placeholder = {});

private:
    friend class TestHooks;
    // Forgets everything; the next lookup reads the manifests of Resources::directory() again.
    void reset();

    // Reads the manifests once, keeping each name's entries (one per manifest that gives it).
    void loadLocked();
    void loadManifest(const std::filesystem::path&);
    // The image of the name, made from its entries if it is not made yet: the first entry without a
    // fault gives it, every other one is listed as a fault. Null when none is good.
    std::shared_ptr<const Image> imageLocked(std::string_view name);
    // Makes the images of every name not made yet.
    void makeAllLocked();
    // The image of one manifest entry; null with `fault` set when the entry is skipped. `notices`
    // gets the faults of an entry that is kept (drawn as its placeholder).
    static std::shared_ptr<Image> imageFrom(const std::string& name, const nlohmann::json& entry, const std::filesystem::path& manifest, std::string* fault, std::vector<std::string>* notices);
    // The art of an entry; null with `why` set for a bad layer, or with `missingIcon` set to the
    // first theme icon the installed theme lacks.
    static std::shared_ptr<const ImageArt> artFrom(const nlohmann::json& layers, Size points, std::string* why, std::string* missingIcon);

    std::mutex m_mutex;
    bool m_loaded = false;
    std::map<std::string, std::shared_ptr<const Image>, std::less<>> m_images;
    std::map<std::string, std::string, std::less<>> m_sources; // name → manifest file name
    std::vector<std::string> m_problems;
    // The manifests read, and the entries of names whose images are not made yet, in the order of
    // the manifests.
    struct Entry {
        std::filesystem::path manifest;
        const nlohmann::json* json = nullptr; // within m_manifests
    };
    std::vector<std::shared_ptr<const nlohmann::json>> m_manifests;
    std::map<std::string, std::vector<Entry>, std::less<>> m_entries;
    // Whether the drawings of every made image were checked (they are only when the whole set is).
    bool m_drawingsChecked = false;
};

}
