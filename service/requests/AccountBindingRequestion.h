#pragma once

#include "service/BaseGetRequestion.h"
#include "service/PendingRenewal.h"
#include "service/requests/CodePasswordRequestion.h"

#include <functional>

// Binding a mobile number or an e-mail address to the logged-in account: the account alone asks
// for a verify code; with the code and the password it binds. A binding the server took renews the
// session, so that it carries the new binding: asked for on the main thread before the handlers
// run, whether or not the form that sent it is still there. The form, which waits for that renewal
// before it leaves, asks for its end with whenSessionRenewed(); a code request renews nothing.
class AccountBindingRequestion : public CodePasswordRequestion<BaseGetRequestion> {
public:
    // Main thread, from the success handler on: `done` runs once the renewal after the binding has
    // ended, with whether it renewed the session (see PendingRenewal).
    void whenSessionRenewed(std::function<void(bool renewed)> done) { m_renewal.whenEnded(std::move(done)); }

protected:
    void didSucceed() override
    {
        if (verifyCode() && password())
            m_renewal.start();
    }

private:
    PendingRenewal m_renewal;
};
