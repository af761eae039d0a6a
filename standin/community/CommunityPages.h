#pragma once

#include "standin/Operation.h"
#include "standin/community/CommunityStore.h"

#include <string>

namespace standin {

class Context;

// The three web pages the app opens in its browser: the tips rules, the service agreement and
// privacy page, and the coin mall. The mall lists the products and asks the app, through the page
// bridge, to exchange one ("ExchangeProduct" with "product_id") or to show a message
// ("ShowErrorMessage" with "message"); without a token in its address it only shows the products.
class CommunityPages {
public:
    CommunityPages(Context& context, const CommunityStore& store)
        : m_context(context)
        , m_store(store)
    {
    }

    void registerOn(OperationTable& table);

    static std::string tipsRules();
    static std::string agreement();
    // The mall; `signedIn` when the address carried a token.
    std::string mall(bool signedIn) const;
    // Text made safe to stand inside HTML.
    static std::string escape(const std::string& text);

private:
    Context& m_context;
    const CommunityStore& m_store;
};

}
