/*
 * Serves three web pages: the rules of tips, the service agreement and the coin mall. The first
 * two are built once at registration and the same text answers each call, while the mall is built
 * anew per call from the store's products and from whether a token came along. All three share the
 * frame and styles of page(). In the mall, a button hands the product's id to the app through a
 * script bridge, and the exchange itself is not made here.
 */
#include "standin/community/CommunityPages.h"

#include "standin/Context.h"
#include "standin/community/CommunityPaths.h"

namespace standin {

namespace {

const char* const Html = "text/html; charset=utf-8";

// Puts its three parts into the document as they are, so whatever needs escaping must be escaped
// by the caller. An empty script leaves out the script element.
std::string page(const std::string& title, const std::string& body, const std::string& script = {})
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>"
        + title + "</title><style>"
                  "body{font-family:sans-serif;margin:0;padding:12px 16px;color:#333;background:#f7f7f7;font-size:15px}"
                  "h2{font-size:16px;margin:16px 0 6px}"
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
        // The text sits behind a shared pointer, so copies of the handler and the answers they
        // give use one string instead of copying the page.
        return [body = std::make_shared<const std::string>(std::move(body))](const Call& call) {
            if (!call.path.empty())
                return Answer::failure(404, "页面不存在", 404);
            return Answer::raw(Html, body);
        };
    };
    table.addResource(CommunityPaths::tipsRules, exact(tipsRules()));
    table.addResource(CommunityPaths::agreement, exact(agreement()));
    // The handler keeps a pointer to this object, which must therefore live as long as the table
    // can be called.
    table.addResource(CommunityPaths::mall, [this](const Call& call) {
        if (!call.path.empty())
            return Answer::failure(404, "页面不存在", 404);
        // A token that is missing or empty gives the signed-out page. This choice affects only the
        // hint at the top and the flag in the script.
        return Answer::raw(Html, mall(!call.param("token").value_or("").empty()));
    });
}

std::string CommunityPages::escape(const std::string& text)
{
    // Works in a single pass, so the ampersands it writes are not escaped again: a<b becomes
    // a&lt;b. Both kinds of quotes are replaced, which lets the result stand inside an attribute.
    // Going byte by byte does not harm UTF-8, whose multi-byte characters contain none of these
    // five.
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

// The pages carry no heading of their own: the in-app browser's navigation bar shows the title.
std::string CommunityPages::tipsRules()
{
    // The limits named here, such as 10 coins or five settled tips, are plain text and do not
    // follow a change of the rules in code.
    return page("竞猜规则",
        "<h2>发布竞猜</h2><ul>"
        "<li>一条竞猜是对一场未开赛比赛的一个玩法的一个选择：让球、大小球、角球（全场或半场）或胜平负。</li>"
        "<li>押注至少10金币，在发布时支付。</li>"
        "<li>盘口和赔率以发布时为准；填写时若有变动，表单会显示新的赔率，这次不会发布。</li></ul>"
        "<h2>收费竞猜</h2><ul>"
        "<li>已结算竞猜满五条的用户可以为竞猜定价，从10金币到押注金币数。</li>"
        "<li>读者付费一次即可查看，金币归发布者所有。</li>"
        "<li>比赛结束后，每条竞猜都可以免费查看。</li></ul>"
        "<h2>结算</h2><ul>"
        "<li>比赛结束时结算：赢、赢半、走盘、输半、输或无效。</li>"
        "<li>让球、大小球和角球竞猜的奖金为押注乘以赔率；胜平负竞猜返还押注乘以赔率。"
        "押注随奖金返还，输半时返还一半。</li>"
        "</ul><h2>排行</h2><p>专家榜和反向榜按用户一周、一月或一季度已结算竞猜的回报率排名；"
        "土豪榜按用户的金币排名。</p>");
}

std::string CommunityPages::agreement()
{
    return page("服务协议与隐私",
        "<p>这是本地的服务替身，用于开发和测试。你在这里输入的内容不会离开这台机器。</p>"
        "<h2>你的账号</h2><p>请妥善保管密码。金币没有现金价值，不能提现；可用于购买竞猜、比赛分析和金币商城的商品。</p>"
        "<h2>内容</h2><p>动态、评论和竞猜不得冒犯、欺骗他人或发布广告。被举报的动态可能会被隐藏。</p>"
        "<h2>隐私</h2><p>服务保存你的用户名、绑定的手机号或邮箱、动态、评论、竞猜、金币交易记录以及用于通知的设备标识，"
        "不与任何人共享。</p>");
}

std::string CommunityPages::mall(bool signedIn) const
{
    std::string items;
    for (const auto& product : m_store.products) {
        // The id travels in a data attribute and the script reads it back from the dataset, where
        // the browser has undone the escaping. So exchange() gets the id as stored, and no id has
        // to be quoted inside script code.
        std::string id = escape(product.id);
        items += "<div class=\"item\"><img src=\"" + escape(m_context.url(CommunityPaths::productPicture + product.id + ".png"))
            + "\" alt=\"\"><div class=\"info\"><div><b>" + escape(product.name) + "</b></div><div class=\"note\">"
            + product.desc + "</div><div class=\"price\">" + std::to_string(product.coin)
            + " 金币</div></div><button data-product=\"" + id + "\" onclick=\"exchange(this.dataset.product)\">兑换</button></div>";
    }
    std::string body;
    if (!signedIn)
        body += "<p class=\"note\">登录后可用金币兑换商品。</p>";
    body += items;
    // bridge() returns false where the page has no WebViewBridge, as in an ordinary browser; a
    // signed-in user who presses the button there gets the alert to open the mall in the app. A
    // signed-out user's press sends only an error message over the bridge and never asks for an
    // exchange.
    std::string script = std::string("var signedIn=") + (signedIn ? "true" : "false") + ";"
                                                                                        "function bridge(name,data){if(window.WebViewBridge){window.WebViewBridge.send(name,data,function(){});return true;}return false;}"
                                                                                        "function exchange(id){"
                                                                                        "if(!signedIn){bridge('ShowErrorMessage',{message:'登录后可用金币兑换商品。'});return;}"
                                                                                        "if(!bridge('ExchangeProduct',{product_id:id})){alert('请在应用中打开商城兑换。');}}";
    return page("金币商城", body, script);
}

}
