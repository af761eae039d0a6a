#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Error.h"
#include "kit/base/Result.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace kit {

class HttpClient;
class HttpOperation;
class HttpTransport;
class DispatchQueue;
class Image;
class ImageCache;
class ImageCacheDisk;
class ImageView;
struct ImageDecoderLimits;

inline constexpr const char* ImageLoaderErrorDomain = "ImageLoaderErrorDomain";

enum class ImageLoaderError : long {
    FailedBefore = 1, // the address failed before and the load did not ask to retry it
    Unreadable = 2, // not a JPEG or PNG picture, or a damaged one
    TooLarge = 3, // more pixels or a wider side than the loader decodes
};

enum class ImageLoaderOptions : unsigned {
    None = 0,
    // Tries an address again that failed before; without it such an address fails at once.
    // A picture that came and was refused is never tried again.
    RetryFailed = 1u << 0,
};

// Loads remote pictures into image views. Asked with an image view, an address, a placeholder and
// options, it shows the placeholder at once and the picture when it arrives, from the memory cache
// (decoded pictures, bounded in bytes), the disk cache (the downloaded bytes, in the user's cache
// folder) or a download. Only https addresses load (plain http only from this machine's loopback,
// as the HTTP client has it), of at most MaximumAddressLength bytes; any other is refused and the
// placeholder stays. A download carries nothing of the service's (no token, no parameters, no
// fields of its own), so it follows a redirect to another https origin, as pictures served through
// another host need (HttpRequest::followsRedirectsToOtherOrigins).
//
// Untrusted bytes: a download is cut at maximumDownloadLength, and a picture whose header declares
// more than maximumPixels pixels or a side longer than maximumDimension is refused before its
// pixels are decoded (the decoder's own limits, ImageDecoder, set from these), as is a progressive
// JPEG of too many scans; a damaged or refused picture
// leaves the placeholder and fails the address for good: its bytes would be refused again, so it
// is not downloaded again for this loader, even by a load that asks to retry failed addresses.
//
// An image view shows only the picture of the address it was last asked for: a newer request for
// the same view (a reused table row) drops the earlier one, whose picture then never reaches it.
// A view asked again for the address it already waits for keeps its request: the download goes on
// and the completions of both requests run. A view that goes away takes its request with it (the
// view holds a token of it, ImageView::setPendingLoad), and its completion never runs.
// When no view waits for a download any more it is cancelled, and one still waiting for a slot is
// dropped, so the pictures of a screen the user left never hold up those of the next. One download
// per address at a time, at most maximumConcurrentDownloads at once; the others wait in order.
//
// Threads: every call and every completion on the main thread. Files are read on the loader's own
// serial queue; downloads run on the HTTP client's transport, and pictures are decoded (and stored
// on disk) on a queue of their own, never on the one that decodes the API's answers.
class ImageLoader : public std::enable_shared_from_this<ImageLoader> {
public:
    // Longer addresses are refused at once (URLError::BadURL), as servers refuse them.
    static constexpr size_t MaximumAddressLength = 8192;

    struct Configuration {
        // Empty: "images" in the app's cache folder (no disk cache when there is none).
        std::filesystem::path diskFolder;
        size_t memoryLimit = 48 * 1024 * 1024;
        uint64_t diskLimit = 200 * 1024 * 1024;
        int64_t maximumDownloadLength = 10 * 1024 * 1024;
        int64_t maximumPixels = 4096 * 4096;
        int maximumDimension = 8192;
        unsigned maximumConcurrentDownloads = 8;
        double timeoutInterval = 30.0;
        // Null: the shared libcurl transport.
        std::shared_ptr<HttpTransport> transport;
    };
    // The picture (null when none came), the error (none on success) and the address asked for.
    using Completion = std::function<void(const std::shared_ptr<const Image>&, const std::optional<Error>&, const std::string& url)>;

    static std::shared_ptr<ImageLoader> create(Configuration);
    // The app's loader, made with the default configuration on first use unless one was set.
    static ImageLoader& shared();
    static void setShared(std::shared_ptr<ImageLoader>);
    // Blocks until no picture is being decoded or waits to be (the decoding threads are shared by
    // every loader and live until the program ends). A picture whose download was cancelled is
    // never decoded, but one already being decoded runs to its end: a program that ends its
    // loaders and then exits waits here first, so no decoding still runs while it ends.
    static void waitUntilDecodingIdle();
    ~ImageLoader();

    // Shows `placeholder` (or the cached picture at once) and loads the address into the view. The
    // completion runs once for this request unless the view is asked for another address, is
    // cancelled or goes away first; for a memory hit or a refused address it runs before this
    // returns.
    void setImageWithURL(const std::shared_ptr<ImageView>& imageView, const std::string& url,
        const std::shared_ptr<const Image>& placeholder, ImageLoaderOptions = ImageLoaderOptions::None, Completion = {});
    // Drops the view's pending request, if any; the view keeps what it shows.
    void cancelCurrentImageLoad(const ImageView&);

    ImageCache& memoryCache() { return *m_memory; }
    ImageCacheDisk& diskCache() { return *m_disk; }
    const Configuration& configuration() const { return m_configuration; }
    bool isFailedURL(const std::string& url) const { return m_failed.contains(url); }
    // Downloads on the wire now, and addresses waiting for a download slot.
    unsigned runningDownloads() const { return m_running; }
    size_t queuedDownloads() const { return m_queue.size(); }

    // Decodes a JPEG or PNG picture within the limits (ImageDecoder: the length, then the
    // dimensions its header declares, before any pixel); a refusal is an error of the loader's
    // domain. Any thread.
    static Result<std::shared_ptr<const Image>> decodeImageData(const Bytes&, const ImageDecoderLimits&);

private:
    struct Waiter {
        uint64_t ticket = 0;
        const ImageView* rawView = nullptr; // the key in m_viewRequests
        std::weak_ptr<ImageView> view;
        Completion completion;
    };
    struct Task {
        enum class Stage { Disk,
            Queued,
            Downloading };
        std::string url;
        Stage stage = Stage::Disk;
        std::vector<Waiter> waiters;
        std::shared_ptr<HttpOperation> operation;
    };
    struct ViewRequest {
        uint64_t ticket = 0;
        std::string url;
    };

    // The token of a view's request that the view holds (ImageView::setPendingLoad): when the view
    // goes away, so does its request.
    class PendingLoad;

    explicit ImageLoader(Configuration);
    // The configuration's limits, as the decoder takes them.
    ImageDecoderLimits decodingLimits() const;
    // Drops the view's pending request; whether it had one.
    bool removeWaiter(const ImageView*);
    // A view that held the token of request `ticket` went away (its address is only compared).
    void viewWentAway(const ImageView*, uint64_t ticket);
    void lookOnDisk(const std::shared_ptr<Task>&);
    void diskDidAnswer(const std::string& url, std::shared_ptr<const Image>);
    void pumpQueue();
    void startDownload(const std::shared_ptr<Task>&);
    void downloadDidEnd(const std::string& url, uint64_t operationIdentifier, std::shared_ptr<const Image>, std::optional<Error>);
    void finishTask(const std::string& url, const std::shared_ptr<const Image>&, const std::optional<Error>&);

    Configuration m_configuration;
    std::unique_ptr<ImageCache> m_memory;
    std::shared_ptr<ImageCacheDisk> m_disk;
    std::shared_ptr<HttpClient> m_client;
    std::shared_ptr<DispatchQueue> m_ioQueue;

    // Main thread.
    std::unordered_map<std::string, std::shared_ptr<Task>> m_tasks;
    std::unordered_map<const ImageView*, ViewRequest> m_viewRequests;
    std::deque<std::string> m_queue;
    std::unordered_set<std::string> m_failed;
    std::unordered_map<std::string, Error> m_refused; // addresses whose bytes were refused, and why
    unsigned m_running = 0;
    uint64_t m_nextTicket = 0;
};

constexpr ImageLoaderOptions operator|(ImageLoaderOptions a, ImageLoaderOptions b)
{
    return static_cast<ImageLoaderOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasOption(ImageLoaderOptions set, ImageLoaderOptions option)
{
    return (static_cast<unsigned>(set) & static_cast<unsigned>(option)) != 0;
}

}
