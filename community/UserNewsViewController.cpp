/*
 * Builds the request for one user's posts and hands it, with page and completion, to issue().
 */
#include "community/UserNewsViewController.h"

#include "service/requests/ReqUserNews.h"

std::shared_ptr<kit::HttpOperation> UserNewsViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqUserNews>();
    request->setUserId(m_userId);
    return issue(request, page, std::move(completion));
}
