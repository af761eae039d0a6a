#include "kit/images/ImageLoader.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/images/ImageCache.h"
#include "kit/images/ImageCacheDisk.h"
#include "kit/net/HttpClient.h"
#include "kit/net/HttpOperation.h"
#include "kit/net/HttpResponseDecoder.h"
#include "kit/net/URL.h"
#include "kit/services/ImageDecoder.h"
#include "kit/store/AppDirectories.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"

#include <algorithm>
#include <cstring>

namespace kit {

namespace {

std::shared_ptr<ImageLoader>& sharedSlot()
{
    static std::shared_ptr<ImageLoader> loader;
    return loader;
}

Error loaderError(ImageLoaderError code, const char* message)
{
    return Error { ImageLoaderErrorDomain, static_cast<long>(code), std::string(message) };
}

// Whether the address's bytes came and were refused (damaged, too many pixels or scans, too long):
// the same bytes would come again, so the address is not tried again, even when a load asks to
// retry failed ones.
bool isRefusal(const Error& error)
{
    return error.domain == ImageLoaderErrorDomain || error.isURL(URLError::DataLengthExceedsMaximum);
}

// Pictures are decoded here, never on the queue that decodes the API's answers. Never destroyed:
// a decoding may still run when the process ends.
std::shared_ptr<DispatchQueue> pictureQueue()
{
    static auto* queue = new std::shared_ptr<DispatchQueue>(DispatchQueue::create("kit.imageloader.decoding", DispatchQueue::Kind::Concurrent, 2));
    return *queue;
}

// Decodes a downloaded picture on the client's decoding queue and keeps its bytes on disk. The
// loader's limits are copied in; the disk cache is shared and locks itself.
class ImageResponseDecoder final : public HttpResponseDecoder {
public:
    ImageResponseDecoder(std::shared_ptr<ImageCacheDisk> disk, std::string url, ImageDecoder::Limits limits)
        : m_disk(std::move(disk))
        , m_url(std::move(url))
        , m_limits(limits)
    {
    }

    Result<std::any> responseObjectForResponse(const HttpResponse& response, const Bytes& data) override
    {
        if (auto error = validateResponse(response))
            return *error;
        auto image = ImageLoader::decodeImageData(data, m_limits);
        if (!image)
            return image.error();
        m_disk->storeData(m_url, data);
        return std::any(*image);
    }

private:
    std::shared_ptr<ImageCacheDisk> m_disk;
    std::string m_url; // the address asked for, which names the file (not the one redirected to)
    ImageDecoder::Limits m_limits;
};

}

// Held by the view while its request is pending. Views live and go on the main thread; a view
// released elsewhere has its request dropped there.
class ImageLoader::PendingLoad {
public:
    PendingLoad(std::weak_ptr<ImageLoader> loader, const ImageView* view, uint64_t ticket)
        : m_loader(std::move(loader))
        , m_view(view)
        , m_ticket(ticket)
    {
    }
    ~PendingLoad()
    {
        if (RunLoop::isMainThread()) {
            if (auto loader = m_loader.lock())
                loader->viewWentAway(m_view, m_ticket);
            return;
        }
        RunLoop::main().post([loader = m_loader, view = m_view, ticket = m_ticket] {
            if (auto self = loader.lock())
                self->viewWentAway(view, ticket);
        });
    }
    PendingLoad(const PendingLoad&) = delete;
    PendingLoad& operator=(const PendingLoad&) = delete;

private:
    std::weak_ptr<ImageLoader> m_loader;
    const ImageView* m_view;
    uint64_t m_ticket;
};

ImageDecoder::Limits ImageLoader::decodingLimits() const
{
    ImageDecoder::Limits limits;
    limits.maximumFileLength = static_cast<uint64_t>(std::max<int64_t>(m_configuration.maximumDownloadLength, 0));
    limits.maximumPixels = m_configuration.maximumPixels;
    limits.maximumDimension = m_configuration.maximumDimension;
    return limits;
}

Result<std::shared_ptr<const Image>> ImageLoader::decodeImageData(const Bytes& data, const ImageDecoder::Limits& limits)
{
    auto image = ImageDecoder::decode(data, limits);
    if (image)
        return image;
    if (image.error().code == static_cast<long>(ImageDecoderError::TooLarge))
        return loaderError(ImageLoaderError::TooLarge, "the picture is too large");
    return loaderError(ImageLoaderError::Unreadable, "the picture is damaged");
}

std::shared_ptr<ImageLoader> ImageLoader::create(Configuration configuration)
{
    return std::shared_ptr<ImageLoader>(new ImageLoader(std::move(configuration)));
}

ImageLoader& ImageLoader::shared()
{
    auto& slot = sharedSlot();
    if (!slot)
        slot = create({});
    return *slot;
}

void ImageLoader::setShared(std::shared_ptr<ImageLoader> loader)
{
    sharedSlot() = std::move(loader);
}

ImageLoader::ImageLoader(Configuration configuration)
    : m_configuration(std::move(configuration))
{
    auto folder = m_configuration.diskFolder;
    if (folder.empty()) {
        auto cache = AppDirectories::cache();
        if (!cache.empty())
            folder = cache / "images";
    }
    m_configuration.diskFolder = folder;
    m_memory = std::make_unique<ImageCache>(m_configuration.memoryLimit);
    m_disk = std::make_shared<ImageCacheDisk>(folder, m_configuration.diskLimit);
    m_client = HttpClient::create("", m_configuration.transport);
    m_client->setMaximumBodyLength(m_configuration.maximumDownloadLength);
    m_client->setDecodingQueue(pictureQueue());
    m_ioQueue = DispatchQueue::create("kit.imageloader.files", DispatchQueue::Kind::Serial);
}

void ImageLoader::waitUntilDecodingIdle()
{
    pictureQueue()->waitUntilIdle();
}

ImageLoader::~ImageLoader()
{
    for (auto& [url, task] : m_tasks)
        if (task->operation)
            task->operation->cancel();
}

void ImageLoader::setImageWithURL(const std::shared_ptr<ImageView>& imageView, const std::string& url,
    const std::shared_ptr<const Image>& placeholder, ImageLoaderOptions options, Completion completion)
{
    if (!imageView)
        return;
    // A view asked again for the address it waits for (a head redrawn while its photo loads) keeps
    // its request, and the new one joins it: dropping it would leave the download with nobody
    // waiting, cancel it and start the same download again.
    if (auto pending = m_viewRequests.find(imageView.get()); pending != m_viewRequests.end() && pending->second.url == url) {
        if (auto task = m_tasks.find(url); task != m_tasks.end()) {
            imageView->setImage(placeholder);
            task->second->waiters.push_back(Waiter { pending->second.ticket, imageView.get(), imageView, std::move(completion) });
            return;
        }
    }
    // A view with nothing pending needs no look-up: the common case of a cache hit stays one
    // hash look-up and an assignment.
    if (!m_viewRequests.empty() && removeWaiter(imageView.get()))
        imageView->setPendingLoad(nullptr);
    // An address longer than any server takes is refused before it is looked at: one the service
    // built from a field of a megabyte would otherwise be parsed, hashed and copied on this thread.
    if (url.size() > MaximumAddressLength) {
        imageView->setImage(placeholder);
        if (completion)
            completion(nullptr, Error::url(URLError::BadURL), url);
        return;
    }
    if (auto* hit = m_memory->imageForKey(url)) {
        imageView->setImage(*hit);
        if (completion)
            completion(*hit, std::nullopt, url);
        return;
    }
    imageView->setImage(placeholder);

    auto parsed = URL::parse(url);
    std::optional<Error> refusal;
    if (!parsed || (parsed->scheme() != "https" && parsed->scheme() != "http"))
        refusal = Error::url(URLError::UnsupportedURL);
    else if (parsed->scheme() == "http" && !parsed->isLoopback())
        refusal = Error::url(URLError::SecureConnectionRequired);
    else if (auto refused = m_refused.find(url); refused != m_refused.end())
        refusal = refused->second;
    else if (m_failed.contains(url) && !hasOption(options, ImageLoaderOptions::RetryFailed))
        refusal = loaderError(ImageLoaderError::FailedBefore, "the address failed before");
    if (refusal) {
        if (completion)
            completion(nullptr, refusal, url);
        return;
    }

    uint64_t ticket = ++m_nextTicket;
    m_viewRequests[imageView.get()] = ViewRequest { ticket, url };
    auto& task = m_tasks[url];
    bool fresh = !task;
    if (fresh) {
        task = std::make_shared<Task>();
        task->url = url;
    }
    task->waiters.push_back(Waiter { ticket, imageView.get(), imageView, std::move(completion) });
    imageView->setPendingLoad(std::make_shared<PendingLoad>(weak_from_this(), imageView.get(), ticket));
    if (fresh)
        lookOnDisk(task);
}

void ImageLoader::cancelCurrentImageLoad(const ImageView& imageView)
{
    removeWaiter(&imageView);
}

void ImageLoader::viewWentAway(const ImageView* imageView, uint64_t ticket)
{
    // Only the request the token was made for: the view may have asked for another address since.
    auto request = m_viewRequests.find(imageView);
    if (request != m_viewRequests.end() && request->second.ticket == ticket)
        removeWaiter(imageView);
}

bool ImageLoader::removeWaiter(const ImageView* imageView)
{
    auto request = m_viewRequests.find(imageView);
    if (request == m_viewRequests.end())
        return false;
    auto [ticket, url] = std::move(request->second);
    m_viewRequests.erase(request);
    auto found = m_tasks.find(url);
    if (found == m_tasks.end())
        return true;
    auto task = found->second;
    std::erase_if(task->waiters, [wanted = ticket](const Waiter& w) { return w.ticket == wanted; });
    if (!task->waiters.empty())
        return true;
    // Nobody waits any more: a download not yet sent is dropped, one on the wire cancelled. A disk
    // look-up runs on; its picture still lands in the memory cache.
    if (task->stage == Task::Stage::Queued) {
        std::erase(m_queue, url);
        m_tasks.erase(found);
    } else if (task->stage == Task::Stage::Downloading) {
        auto operation = task->operation;
        m_tasks.erase(found);
        --m_running;
        operation->cancel();
        pumpQueue();
    }
    return true;
}

void ImageLoader::lookOnDisk(const std::shared_ptr<Task>& task)
{
    std::weak_ptr<ImageLoader> weakSelf = weak_from_this();
    auto disk = m_disk;
    m_ioQueue->async([weakSelf, disk, limits = decodingLimits(), url = task->url] {
        std::shared_ptr<const Image> image;
        if (auto data = disk->dataForKey(url)) {
            if (auto decoded = decodeImageData(*data, limits))
                image = *decoded;
            else
                disk->removeDataForKey(url); // a damaged file is a miss
        }
        RunLoop::main().post([weakSelf, url, image = std::move(image)]() mutable {
            if (auto self = weakSelf.lock())
                self->diskDidAnswer(url, std::move(image));
        });
    });
}

void ImageLoader::diskDidAnswer(const std::string& url, std::shared_ptr<const Image> image)
{
    auto found = m_tasks.find(url);
    if (image) {
        m_memory->setImage(url, image);
        if (found != m_tasks.end() && found->second->stage == Task::Stage::Disk)
            finishTask(url, image, std::nullopt);
        return;
    }
    if (found == m_tasks.end() || found->second->stage != Task::Stage::Disk)
        return;
    auto task = found->second;
    if (task->waiters.empty()) {
        m_tasks.erase(found);
        return;
    }
    task->stage = Task::Stage::Queued;
    m_queue.push_back(url);
    pumpQueue();
}

void ImageLoader::pumpQueue()
{
    while (m_running < m_configuration.maximumConcurrentDownloads && !m_queue.empty()) {
        auto url = std::move(m_queue.front());
        m_queue.pop_front();
        auto found = m_tasks.find(url);
        if (found != m_tasks.end() && found->second->stage == Task::Stage::Queued)
            startDownload(found->second);
    }
}

void ImageLoader::startDownload(const std::shared_ptr<Task>& task)
{
    HttpRequest request = m_client->requestWithMethod("GET", task->url, {});
    request.timeoutInterval = m_configuration.timeoutInterval;
    request.maximumBodyLength = m_configuration.maximumDownloadLength;
    request.headers.set("Accept", "image/*");
    // A picture's address is public and its call carries nothing of the service's, so it may be
    // served through another host, as most services do.
    request.followsRedirectsToOtherOrigins = true;
    std::weak_ptr<ImageLoader> weakSelf = weak_from_this();
    auto url = task->url;
    auto client = m_client->copy();
    client->setResponseDecoder(std::make_shared<ImageResponseDecoder>(m_disk, url, decodingLimits()));
    auto operation = client->operationWithRequest(
        std::move(request),
        [weakSelf, url](const std::shared_ptr<HttpOperation>& op, const std::any& object) {
            if (auto self = weakSelf.lock()) {
                auto* image = std::any_cast<std::shared_ptr<const Image>>(&object);
                self->downloadDidEnd(url, op->identifier(), image ? *image : nullptr,
                    image ? std::nullopt : std::optional(loaderError(ImageLoaderError::Unreadable, "the picture is damaged")));
            }
        },
        [weakSelf, url](const std::shared_ptr<HttpOperation>& op, const Error& error) {
            if (auto self = weakSelf.lock())
                self->downloadDidEnd(url, op->identifier(), nullptr, error);
        });
    task->stage = Task::Stage::Downloading;
    task->operation = operation;
    ++m_running;
    operation->start();
}

void ImageLoader::downloadDidEnd(const std::string& url, uint64_t operationIdentifier, std::shared_ptr<const Image> image, std::optional<Error> error)
{
    auto found = m_tasks.find(url);
    // A download cancelled because nobody waited has left the table already.
    if (found == m_tasks.end() || !found->second->operation || found->second->operation->identifier() != operationIdentifier)
        return;
    --m_running;
    if (image) {
        m_failed.erase(url);
        m_memory->setImage(url, image);
    } else if (!(error && error->domain == URLErrorDomain && error->code == static_cast<long>(URLError::Cancelled))) {
        m_failed.insert(url);
        if (error && isRefusal(*error))
            m_refused.insert_or_assign(url, *error);
    }
    finishTask(url, image, error);
    pumpQueue();
}

void ImageLoader::finishTask(const std::string& url, const std::shared_ptr<const Image>& image, const std::optional<Error>& error)
{
    auto found = m_tasks.find(url);
    if (found == m_tasks.end())
        return;
    auto task = found->second;
    m_tasks.erase(found);
    // Only the views still asking for this very request take the outcome (a view that went away
    // took its request with it). A view that asked again for the same address has several waiters
    // of one ticket: each runs.
    std::vector<Waiter> current;
    for (auto& waiter : task->waiters) {
        auto request = m_viewRequests.find(waiter.rawView);
        if (request != m_viewRequests.end() && request->second.ticket == waiter.ticket)
            current.push_back(std::move(waiter));
    }
    for (const auto& waiter : current)
        m_viewRequests.erase(waiter.rawView);
    // The requests are over, before any completion may ask a view for another address.
    for (const auto& waiter : current)
        if (auto view = waiter.view.lock())
            view->setPendingLoad(nullptr);
    for (auto& waiter : current) {
        auto view = waiter.view.lock();
        if (!view)
            continue;
        if (image)
            view->setImage(image);
        if (waiter.completion)
            waiter.completion(image, error, url);
    }
}

}
