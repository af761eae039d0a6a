/*
 * Runs a form of three password rows in a table and sends the change request. The table owns the
 * cells and the screen keeps a weak pointer to each, through which it reads the texts whenever it
 * needs them; no copy is stored. Text changes switch the done button, the return key walks through
 * the rows, and both the button and the last return key end in doneButtonClick. That method checks
 * the entries, sends the request and leaves m_sending set until one of the two handlers clears it.
 */
#include "signin/ChangePasswordViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/Screen.h"
#include "service/requests/ReqChangePassword.h"
#include "signin/SignInForm.h"
#include "ui/NavigationBarButton.h"
#include "ui/TextInputCell.h"

#include <algorithm>

namespace {

// Unscoped and based on long, so the values compare directly with indexPath.row and RowCount can
// be returned as the number of rows.
enum Row : long {
    OriginalRow = 0,
    NewRow = 1,
    AgainRow = 2,
    RowCount = 3,
};

constexpr double HeaderHeight = 10;
constexpr double DoneWidth = 50;
constexpr double DoneHeight = 44;
constexpr int32_t RightSide = 1;

// A row whose cell does not exist reads as empty, so allFilled treats it as not filled in.
std::string textOf(const std::weak_ptr<TextInputCell>& row)
{
    auto cell = row.lock();
    return cell ? cell->textField().text() : std::string();
}

}

ChangePasswordViewController::ChangePasswordViewController()
    : BaseTableViewController(kit::TableViewStyle::Grouped)
{
}

void ChangePasswordViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setAnalyticsPageName(kit::localizedString("change_password"));
    auto self = sharedAs<ChangePasswordViewController>();
    tableView().registerClass<TextInputCell>(CellIdentifier);
    auto header = std::make_shared<kit::View>(kit::Rect { 0, 0, kit::Screen::mainScreen().bounds().width(), HeaderHeight });
    header->setBackgroundColor(kit::Color::clearColor());
    tableView().setTableHeaderView(header);

    m_doneButton = std::make_shared<NavigationBarButton>(kit::Rect { 0, 0, DoneWidth, DoneHeight });
    m_doneButton->setPostion(RightSide);
    m_doneButton->setTitle(kit::localizedString("done"), kit::ControlStateNormal);
    m_doneButton->addTarget(self, KIT_ACTION(&ChangePasswordViewController::doneButtonClick), kit::ControlEventTouchUpInside);
    // The fields start empty and no text change has been reported yet, so the button has to start
    // disabled here.
    m_doneButton->setEnabled(false);
    navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(m_doneButton));

    // Every field of the app, as long as the screen exists (the base ends the observation).
    observeNotification(kit::TextFieldTextDidChangeNotification, [this](const kit::Notification&) { textFieldTextDidChangeNotification(); });
}

void ChangePasswordViewController::viewDidDisappear(bool animated)
{
    BaseTableViewController::viewDidDisappear(animated);
    auto* navigation = navigationController();
    // Tells being left from being covered. A screen pushed on top leaves this one in the stack, so
    // the texts stay; after a pop it is no longer in the list, and when the whole navigation view
    // has left its window the stack does not count either, so in both cases the fields are
    // emptied.
    bool inStack = navigation && navigation->view()->window()
        && std::ranges::any_of(navigation->viewControllers(), [this](const auto& screen) { return screen.get() == this; });
    if (inStack)
        return;
    for (auto* row : { &m_originalPasswordCell, &m_passwordCell1, &m_passwordCell2 }) {
        if (auto cell = row->lock())
            cell->textField().setText("");
    }
}

void ChangePasswordViewController::navigationBackAction(kit::Control*)
{
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

long ChangePasswordViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return RowCount;
}

double ChangePasswordViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RowHeight;
}

std::shared_ptr<kit::TableViewCell> ChangePasswordViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<TextInputCell>(CellIdentifier, indexPath);
    auto self = sharedAs<ChangePasswordViewController>();
    // The original row's values serve as defaults; the other branches change only what differs.
    // Just the last row gets the Done key, matching textFieldShouldReturn.
    const char* placeholder = "change_password_original";
    auto returnKey = kit::ReturnKeyType::Next;
    if (indexPath.row == OriginalRow) {
        // Assigned again each time the table asks for the row, so the pointer follows the cell
        // that shows it now.
        m_originalPasswordCell = cell;
    } else if (indexPath.row == NewRow) {
        placeholder = "change_password_new";
        m_passwordCell1 = cell;
    } else {
        placeholder = "change_password_new_again";
        returnKey = kit::ReturnKeyType::Done;
        m_passwordCell2 = cell;
    }
    SignInForm::configureRow(*cell, self, { std::nullopt, kit::localizedString(placeholder), kit::KeyboardType::ASCIICapable, returnKey, true, true });
    return cell;
}

// Tests only for emptiness: a single space counts as filled.
bool ChangePasswordViewController::allFilled() const
{
    return !textOf(m_originalPasswordCell).empty() && !textOf(m_passwordCell1).empty() && !textOf(m_passwordCell2).empty();
}

// The notification may come from a field of another screen, so the state is worked out afresh from
// this screen's three rows instead of from the sender.
void ChangePasswordViewController::textFieldTextDidChangeNotification()
{
    if (m_doneButton)
        m_doneButton->setEnabled(allFilled());
}

// Finds the row by the field's address. Original leads to the new password, that to its
// repetition, and the repetition submits only if all three are filled; otherwise the key does
// nothing there.
bool ChangePasswordViewController::textFieldShouldReturn(kit::TextField& field)
{
    auto original = m_originalPasswordCell.lock();
    auto first = m_passwordCell1.lock();
    auto again = m_passwordCell2.lock();
    if (original && &field == &original->textField()) {
        if (first)
            first->textField().becomeFirstResponder();
    } else if (first && &field == &first->textField()) {
        if (again)
            again->textField().becomeFirstResponder();
    } else if (again && &field == &again->textField() && allFilled()) {
        doneButtonClick(nullptr);
    }
    return true;
}

bool ChangePasswordViewController::checkError()
{
    auto original = textOf(m_originalPasswordCell);
    auto first = textOf(m_passwordCell1);
    auto again = textOf(m_passwordCell2);
    // The mismatch is tested first, so once the second test runs both new entries are equal and
    // comparing one of them with the original covers both. For original "a", new "b" and again "a"
    // the user sees the mismatch notice, not the one about the old password.
    if (first != again) {
        sharedHudWithErrorText(kit::localizedString("change_password_new_again_wrong"), nullptr);
        return true;
    }
    if (original == again) {
        sharedHudWithErrorText(kit::localizedString("change_password_new_old_same"), nullptr);
        return true;
    }
    return false;
}

void ChangePasswordViewController::doneButtonClick(kit::Control*)
{
    // One request at a time (the spinner also keeps the screen from taking touches).
    if (m_sending)
        return;
    view()->endEditing(true);
    // A failed check returns before m_sending is set, so the user can correct the entry and try
    // again.
    if (checkError())
        return;
    if (auto again = m_passwordCell2.lock())
        again->textField().resignFirstResponder();
    auto request = std::make_shared<ReqChangePassword>();
    request->setOldPassword(textOf(m_originalPasswordCell));
    request->setNPassword(textOf(m_passwordCell1));
    // Set before the request starts, so a handler that ran at once would clear it last and the
    // form would not stay locked.
    m_sending = true;
    std::weak_ptr<ChangePasswordViewController> weakSelf = sharedAs<ChangePasswordViewController>();
    auto operation = request->request(
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            self->m_sending = false;
            // The screen is locked again from the weak pointer when the notice ends, since it may
            // have gone while the notice was showing.
            self->sharedHudWithErrorText(kit::localizedString("change_password_success"), [weakSelf] {
                if (auto screen = weakSelf.lock())
                    screen->navigationBackAction(nullptr);
            });
        },
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            // The fields are left as they are, so the user can send again without retyping.
            self->m_sending = false;
            self->sharedHudWithError(outcome, nullptr);
        });
    sharedHudWithOperation(operation);
}
