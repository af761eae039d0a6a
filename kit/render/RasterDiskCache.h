#pragma once

#include "kit/base/Bytes.h"
#include "kit/render/CairoHandles.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// Rasterised vector art kept on disk between runs, so that a start-up copies the pixels of its
// icons instead of parsing and drawing their documents: one file per picture in one folder (by
// default "icons" in the user's cache folder), named by the SHA-1 of the picture's key (its art,
// words, size in points and pixels and place within a pixel, as RasterCache keys it; RasterCache
// keeps only pictures on whole pixels here).
//
// A file holds a head (a mark, the format, the key's digest, the stamps of what the pixels were
// drawn from: each source file's size and modification time, and the drawing libraries' versions),
// the place of the pixels and their SHA-1, then the pixels (cairo's premultiplied ARGB, rows
// packed). A file whose head or pixels do not match (damaged, cut short, of another key) is a miss,
// as is one whose stamps differ from the sources' now (stale); the caller then draws the picture and
// stores it again, which replaces the file. A file longer than any this cache writes for its key
// (the folder's bound, or the head and the largest picture read back) is a miss that is neither
// read nor kept: its length is taken from the open file, and it is removed. Files are written through a temporary file and a rename,
// without a sync: a file a crash damaged is found by its digest and drawn again. The folder is
// bounded in bytes: a store past the bound removes the files used least recently (by modification
// time, renewed when a file is read) until it fits again.
//
// Off unless the app turns it on (setShared); tests and tools draw without it. Main thread, like
// the raster cache that asks it.
class RasterDiskCache {
public:
    // The pixels of a picture and where its top-left pixel lies from the first pixel of the
    // rectangle it was drawn for; a null surface when the picture inks nothing.
    struct Picture {
        CairoSurfaceHandle surface;
        int offsetX = 0, offsetY = 0;
    };
    // A picture's key as one miss uses it to look and then to keep: the key's SHA-1 and the stamps of
    // what the pixels are drawn from (each source file's size and modification time, and the drawing
    // libraries' versions), taken once.
    struct Name {
        Bytes digest;
        std::string stamps;
    };
    // At most this many pixels a side are read back (larger pictures are not kept in memory either).
    static constexpr int MaximumSide = 4096;
    static constexpr uint64_t DefaultByteLimit = 16u << 20;

    explicit RasterDiskCache(std::filesystem::path folder, uint64_t byteLimit = DefaultByteLimit);
    RasterDiskCache(const RasterDiskCache&) = delete;
    RasterDiskCache& operator=(const RasterDiskCache&) = delete;

    // The cache the painters use; none unless set.
    static std::shared_ptr<RasterDiskCache> shared();
    static void setShared(std::shared_ptr<RasterDiskCache>);
    // The app's folder for it: "icons" in the user's cache folder; empty when there is none.
    static std::filesystem::path defaultFolder();

    const std::filesystem::path& folder() const { return m_folder; }
    uint64_t byteLimit() const { return m_byteLimit; }
    // The name of the key of a picture drawn from `sources`, as they are now.
    static Name name(const std::string& key, const std::vector<std::filesystem::path>& sources);
    // The kept picture of the name; none when there is no file, or it is too long, damaged or stale.
    std::optional<Picture> load(const Name&);
    // Keeps the picture for the name (replacing any file of it): an ARGB32 image surface, or null
    // for a picture that inks nothing. Failures are silent: the picture is drawn again next run.
    void store(const Name&, cairo_surface_t* pixels, int offsetX, int offsetY);

    // The file of a name.
    std::filesystem::path fileFor(const Name&) const;

private:
    std::filesystem::path m_folder;
    uint64_t m_byteLimit;
    std::optional<uint64_t> m_totalBytes; // of the folder's pictures; none until it was read
};

}
