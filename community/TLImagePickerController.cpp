/*
 * Embeds the platform's picker in the root page of a navigation controller and leads its photo to
 * the delegate. A picked photo is turned upright, then either goes straight to
 * didFinishEditImageWithInfo or first through a pushed crop editor that reports to the same
 * method. There the result is stored, the picker dismissed and the delegate told in the
 * completion. Both kinds of cancel tell the delegate first and then dismiss.
 */
#include "community/TLImagePickerController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Application.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationBar.h"
#include "ui/ColorAdditional.h"
#include "ui/ImageAddition.h"

std::shared_ptr<TLImagePickerController> TLImagePickerController::initWithSourceType(kit::ImagePickerSourceType source)
{
    auto root = std::make_shared<kit::ViewController>();
    root->view()->setBackgroundColor(ColorAdditional::backgroundGrayColor());
    auto picker = std::make_shared<TLImagePickerController>(root, source);
    // This has to wait until make_shared has returned, because openPicker calls shared_from_this,
    // which needs an owner.
    picker->openPicker();
    return picker;
}

// The base gets a copy of root and is initialized before the members, so moving root into m_root
// afterwards takes nothing from it.
TLImagePickerController::TLImagePickerController(std::shared_ptr<kit::ViewController> root, kit::ImagePickerSourceType source)
    : BaseNavigationController(root)
    , m_sourceType(source)
    , m_root(std::move(root))
{
}

void TLImagePickerController::viewDidLoad()
{
    BaseNavigationController::viewDidLoad();
    setNavigationBarHidden(true, false);
    view()->setBackgroundColor(kit::Color::blackColor());
}

void TLImagePickerController::openPicker()
{
    m_picker = std::make_shared<kit::ImagePickerController>();
    m_picker->setSourceType(m_sourceType);
    if (m_sourceType == kit::ImagePickerSourceType::Camera)
        m_picker->setCameraCaptureMode(kit::ImagePickerCameraCaptureMode::Photo);
    // The platform's own editing stays off whatever m_allowsEditing says; cropping is done by
    // TLImageEditViewController.
    m_picker->setAllowsEditing(false);
    m_picker->setDelegate(std::dynamic_pointer_cast<kit::ImagePickerControllerDelegate>(shared_from_this()));
    m_picker->view()->setFrame(view()->bounds());
    m_root->view()->addSubview(m_picker->view());
    BaseNavigationController::setupNavigationBar(m_picker->navigationBar());
}

void TLImagePickerController::viewDidLayoutSubviews()
{
    BaseNavigationController::viewDidLayoutSubviews();
    // m_picker is null until openPicker has run, and a layout pass before that has no picker to
    // fit.
    if (!m_picker)
        return;
    m_picker->navigationBar().setBarTintColor(kit::Color::colorWithHexRGB("087F5C"));
    m_picker->view()->setFrame(view()->bounds());
    m_picker->view()->setNeedsLayout();
}

void TLImagePickerController::didFinishPickingMediaWithInfo(kit::ImagePickerController&, const kit::ImagePickerInfo& info)
{
    auto upright = ImageAddition::imageFixedOrientation(info.originalImage);
    // Without an upright photo nothing is reported or dismissed, and the platform picker stays on
    // screen.
    if (!upright)
        return;
    if (m_allowsEditing) {
        auto editor = std::make_shared<TLImageEditViewController>();
        // The navigation stack holds the editor and the editor its bar button, so a strong
        // reference in the button's closure would form a cycle with this picker.
        std::weak_ptr<TLImagePickerController> weakSelf = std::static_pointer_cast<TLImagePickerController>(shared_from_this());
        editor->navigationItem().setLeftBarButtonItem(std::make_shared<kit::BarButtonItem>(kit::localizedString("Rechoose"), kit::BarButtonItem::Style::Plain, this, "retokenAction", [weakSelf](kit::BarButtonItem&) {
            if (auto self = weakSelf.lock())
                self->retokenAction(nullptr);
        }));
        editor->setImage(upright);
        editor->setDelegate(std::dynamic_pointer_cast<TLImageEditViewControllerDelegate>(shared_from_this()));
        pushViewController(editor, true);
        return;
    }
    kit::ImagePickerInfo result;
    result.originalImage = upright;
    m_pickedInfo = result;
    // With no crop the same closing path is used, with a null editor and an info that carries just
    // the upright original.
    didFinishEditImageWithInfo(nullptr, result);
}

void TLImagePickerController::imagePickerControllerDidCancel(kit::ImagePickerController&)
{
    auto keep = shared_from_this();
    if (auto d = pickerDelegate())
        d->imagePickerControllerDidCancel(*this);
    dismissSelf({});
}

void TLImagePickerController::willShowViewController(kit::NavigationController& navigation, kit::ViewController&, bool)
{
    // Calls for any navigation controller other than the embedded picker are ignored, as is the
    // camera source.
    if (&navigation == m_picker.get() && m_sourceType == kit::ImagePickerSourceType::PhotoLibrary) {
        auto& application = kit::Application::sharedApplication();
        application.setStatusBarHidden(false);
        application.setStatusBarStyle(kit::StatusBarStyle::LightContent, false);
    }
}

void TLImagePickerController::didFinishEditImageWithInfo(TLImageEditViewController*, const kit::ImagePickerInfo& info)
{
    m_pickedInfo = info;
    auto self = std::static_pointer_cast<TLImagePickerController>(shared_from_this());
    // The closure holds the picker strongly, since dismissal may release the other references
    // before it runs. The delegate is looked up only then, so one that has gone by that time is
    // not told.
    dismissSelf([self] {
        if (auto d = self->pickerDelegate())
            d->didFinishPickingImageWithInfo(*self, self->m_pickedInfo);
    });
}

void TLImagePickerController::imageEditControllerDidCancel(TLImageEditViewController&)
{
    auto keep = shared_from_this();
    if (auto d = pickerDelegate())
        d->imagePickerControllerDidCancel(*this);
    dismissSelf({});
}

void TLImagePickerController::retokenAction(kit::Control*)
{
    // The editor made the bar visible; it is hidden again before the pop uncovers the root page,
    // where the platform picker is still embedded.
    setNavigationBarHidden(true, false);
    popToRootViewControllerAnimated(true);
}

void TLImagePickerController::dismissSelf(std::function<void()> completion)
{
    auto* presenter = presentingViewController();
    // When nothing presents this controller the completion runs at once, so a result still reaches
    // the delegate. Calling an empty std::function would throw, hence the check.
    if (!presenter) {
        if (completion)
            completion();
        return;
    }
    presenter->dismissViewControllerAnimated(true, std::move(completion));
}
