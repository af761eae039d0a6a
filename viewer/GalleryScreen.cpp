#include "viewer/GalleryScreen.h"

#include "kit/base/RunLoop.h"
#include "kit/ui/View.h"
#include "ui/ColorAdditional.h"

GalleryScreen::GalleryScreen(std::string title, Step build, Step show)
    : m_galleryTitle(std::move(title))
    , m_build(std::move(build))
    , m_show(std::move(show))
{
}

void GalleryScreen::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    setTitle(m_galleryTitle);
    view()->setBackgroundColor(ColorAdditional::backgroundGrayColor());
    if (m_build)
        m_build(*this);
}

void GalleryScreen::viewDidAppear(bool animated)
{
    BaseHudViewController::viewDidAppear(animated);
    // On the next turn of the run loop: the window this screen entered is then the key window the
    // popups present themselves in.
    if (auto show = std::move(m_show)) {
        m_show = nullptr;
        std::weak_ptr<GalleryScreen> weakSelf = sharedAs<GalleryScreen>();
        kit::RunLoop::main().post([weakSelf, show = std::move(show)] {
            if (auto self = weakSelf.lock())
                show(*self);
        });
    }
}
