#pragma once

#include "community/HotNewsViewController.h"

#include <string>

// The posts of one user, as the hot feed shows posts. Its user is set before the view loads.
// Main thread.
class UserNewsViewController : public HotNewsViewController {
public:
    UserNewsViewController() = default;

    const std::string& userId() const { return m_userId; }
    void setUserId(std::string userId) { m_userId = std::move(userId); }

protected:
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion) override;

private:
    std::string m_userId;
};
