#pragma once

#include "community/TLImageEditView.h"
#include "community/TLImageEditViewController.h"

#include <memory>

// What the tests reach of the crop editor: its view, and the two rules of the cut they check as
// tables (the square in pixels and the cut picture).
class TLImageEditViewControllerTestApi {
public:
    explicit TLImageEditViewControllerTestApi(TLImageEditViewController& screen)
        : m_screen(screen)
    {
    }

    TLImageEditView& editView() const { return m_screen.editView(); }

    static kit::Rect pixelSquare(kit::Rect crop, const kit::Image& photo) { return TLImageEditViewController::pixelSquare(crop, photo); }
    static std::shared_ptr<const kit::Image> croppedImage(const kit::Image& photo, kit::Rect pixels)
    {
        return TLImageEditViewController::croppedImage(photo, pixels);
    }

private:
    TLImageEditViewController& m_screen;
};
