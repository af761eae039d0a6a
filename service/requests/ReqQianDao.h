#pragma once

#include "service/BaseGetRequestion.h"
#include "service/models/ResQianDao.h"
#include "service/requests/ModelRequestion.h"

// The daily check-in. The answer says whether the check-in was made now ("qiandao" 1) and gives the
// new coin balance ("coin"). A check-in made now marks the session checked in and takes that
// balance (one the answer lacks stays as it was) and stores it, on the main thread before the
// handlers run, whether or not the screen that sent it is still there.
class ReqQianDao : public ModelRequestion<BaseGetRequestion, ResQianDao> {
public:
    // The "qiandao" of a check-in made now, and of a user who had checked in earlier today.
    static constexpr int64_t CheckedInNow = 1;
    static constexpr int64_t CheckedInBefore = 2;

    std::optional<std::string> method() const override { return "user/qiandao"; }

protected:
    void didSucceedWithModel(const std::shared_ptr<ResQianDao>&) override;
};
