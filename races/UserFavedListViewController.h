#pragma once

#include "races/SpecificDateViewController.h"

// The logged-in user's favourite matches, page by page from "user/fav": the day list's rows, star
// and taps, with the star kept on every row (finished matches too), so that any favourite can be
// taken off; a row whose star was cleared stays until the next refresh. The first load starts
// 0.5 seconds after the view loads. Opened, titled and pushed by the "me" tab while somebody is
// logged in. Main thread.
class UserFavedListViewController : public SpecificDateViewController {
public:
    void viewDidLoad() override;

protected:
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion) override;
    RaceRowOptions rowOptions(const ResRace&) const override;
};
