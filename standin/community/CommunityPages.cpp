#include "standin/community/CommunityPages.h"

#include "standin/Context.h"
#include "standin/community/CommunityPaths.h"

namespace standin {

namespace {

const char* const Html = "text/html; charset=utf-8";

std::string page(const std::string& title, const std::string& body, const std::string& script = {})
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>"
        + title + "</title><style>"
                  "body{font-family:sans-serif;margin:0;padding:12px 16px;color:#333;background:#f7f7f7;font-size:15px}"
                  "h1{font-size:20px;color:#087F5C;margin:8px 0 12px}h2{font-size:16px;margin:16px 0 6px}"
                  "p,li{line-height:1.5}.item{background:#fff;border-radius:8px;margin:10px 0;padding:10px;display:flex;align-items:center}"
                  ".item img{width:72px;height:72px;border-radius:6px;margin-right:12px}.item .info{flex:1}"
                  ".price{color:#e05a2b;font-weight:bold}button{background:#087F5C;color:#fff;border:0;border-radius:4px;padding:8px 12px;font-size:14px}"
                  ".note{color:#888;font-size:13px}"
                  "</style></head><body>"
        + body + (script.empty() ? "" : "<script>" + script + "</script>") + "</body></html>\n";
}

}

void CommunityPages::registerOn(OperationTable& table)
{
    // Exactly these addresses: a longer path under the same prefix is no page.
    auto exact = [](std::string body) {
        return [body = std::make_shared<const std::string>(std::move(body))](const Call& call) {
            if (!call.path.empty())
                return Answer::failure(404, "页面不存在", 404);
            return Answer::raw(Html, body);
        };
    };
    table.addResource(CommunityPaths::tipsRules, exact(tipsRules()));
    table.addResource(CommunityPaths::agreement, exact(agreement()));
    table.addResource(CommunityPaths::mall, [this](const Call& call) {
        if (!call.path.empty())
            return Answer::failure(404, "页面不存在", 404);
        return Answer::raw(Html, mall(!call.param("token").value_or("").empty()));
    });
}

std::string CommunityPages::escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string CommunityPages::tipsRules()
{
    return page("Tips rules",
        "<h1>Tips rules</h1>"
        "<h2>Posting a tip</h2><ul>"
        "<li>A tip is one pick on one market of a match that has not kicked off: handicap, over/under goals, "
        "corners (full match or first half) or win-draw-lose.</li>"
        "<li>The stake is at least 10 coins and is paid when the tip is posted.</li>"
        "<li>The line and odds are those of the moment of posting; when they move while you fill in the form, "
        "the form shows the new odds and nothing is posted.</li></ul>"
        "<h2>Priced tips</h2><ul>"
        "<li>Tipsters with at least five settled tips may put a price on a tip, from 10 coins up to the stake.</li>"
        "<li>A reader pays the price once; the coins go to the tipster.</li>"
        "<li>Every tip can be read for free once its match has finished.</li></ul>"
        "<h2>Settling</h2><ul>"
        "<li>Tips are settled when the match ends: won, half won, push, half lost, lost or void.</li>"
        "<li>Winnings of handicap, over/under and corner tips are the stake times the odds; a win-draw-lose tip "
        "returns the stake times the odds. The stake comes back with the winnings, and half of it on a half loss.</li>"
        "</ul><h2>Rankings</h2><p>The professional and loser lists rank tipsters by the return of their "
        "settled tips over the week, month or quarter; the wealth list ranks users by their coins.</p>");
}

std::string CommunityPages::agreement()
{
    return page("Service agreement and privacy",
        "<h1>Service agreement and privacy</h1>"
        "<p>This is the local stand-in of the service, for development and tests. Nothing you enter here leaves "
        "this machine.</p>"
        "<h2>Your account</h2><p>Keep your password to yourself. Coins have no cash value and cannot be paid "
        "out; they buy tips, match analyses and coin-mall products.</p>"
        "<h2>Content</h2><p>Posts, comments and tips must not offend, deceive or advertise. Posts that others "
        "report may be hidden.</p>"
        "<h2>Privacy</h2><p>The service keeps your user name, your bound mobile number or e-mail address, your "
        "posts, comments, tips and coin transactions, and the device token for notices. It shares none of them.</p>");
}

std::string CommunityPages::mall(bool signedIn) const
{
    std::string items;
    for (const auto& product : m_store.products) {
        std::string id = escape(product.id);
        items += "<div class=\"item\"><img src=\"" + escape(m_context.url(CommunityPaths::productPicture + product.id + ".png"))
            + "\" alt=\"\"><div class=\"info\"><div><b>" + escape(product.name) + "</b></div><div class=\"note\">"
            + product.desc + "</div><div class=\"price\">" + std::to_string(product.coin)
            + " coins</div></div><button data-product=\"" + id + "\" onclick=\"exchange(this.dataset.product)\">Exchange</button></div>";
    }
    std::string body = "<h1>Coin mall</h1>";
    if (!signedIn)
        body += "<p class=\"note\">Sign in to exchange coins for products.</p>";
    body += items;
    std::string script = std::string("var signedIn=") + (signedIn ? "true" : "false") + ";"
                                                                                        "function bridge(name,data){if(window.WebViewBridge){window.WebViewBridge.send(name,data,function(){});return true;}return false;}"
                                                                                        "function exchange(id){"
                                                                                        "if(!signedIn){bridge('ShowErrorMessage',{message:'Sign in to exchange coins for products.'});return;}"
                                                                                        "if(!bridge('ExchangeProduct',{product_id:id})){alert('Open the mall in the app to exchange.');}}";
    return page("Coin mall", body, script);
}

}
