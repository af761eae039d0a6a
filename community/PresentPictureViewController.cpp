/*
 * Ties the status bar to the viewer's coming and going and closes the viewer on a tap. presentView
 * runs through presentAnimated into the base class; when that finishes, the status bar hides, the
 * tap is attached and the pages load. handleTapGesture leads back through dismissAnimated.
 */
#include "community/PresentPictureViewController.h"

#include "kit/ui/Application.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/TapGestureRecognizer.h"

PresentPictureViewController::PresentPictureViewController()
{
    setBackgroundColor(kit::Color::clearColor());
}

void PresentPictureViewController::presentAnimated(bool animated, Handler animation, Handler completion, kit::View* inView)
{
    // The caller's completion is wrapped so that the status bar hides once the presentation has
    // finished, and before the caller's own step runs.
    PictureDisplayView::presentAnimated(
        animated, std::move(animation), [completion = std::move(completion)] {
            kit::Application::sharedApplication().setStatusBarHidden(true);
            if (completion)
                completion();
        },
        inView);
}

void PresentPictureViewController::dismissAnimated(bool animated, Handler animation, Handler completion)
{
    // The bar returns before the base class starts dismissing, not after.
    kit::Application::sharedApplication().setStatusBarHidden(false);
    PictureDisplayView::dismissAnimated(animated, std::move(animation), std::move(completion));
}

void PresentPictureViewController::presentView()
{
    // Held weakly, since the viewer may be gone by the time the completion runs.
    std::weak_ptr<PresentPictureViewController> weakSelf = std::static_pointer_cast<PresentPictureViewController>(sharedView());
    presentAnimated(
        true, {}, [weakSelf] {
            auto self = weakSelf.lock();
            if (!self)
                return;
            auto tap = std::make_shared<kit::TapGestureRecognizer>();
            // The recognizer belongs to the viewer's own content, so the action never outlives it.
            tap->addTarget(self.get(), KIT_ACTION(&PresentPictureViewController::handleTapGesture));
            self->contentView().addGestureRecognizer(tap);
            // Loads from the current page, so the index and pictures must be set before
            // presentView.
            self->reloadDataWithFirstIndex(self->currentPageIndex());
        },
        nullptr);
}

void PresentPictureViewController::handleTapGesture(kit::GestureRecognizer*)
{
    dismissAnimated(true);
}
