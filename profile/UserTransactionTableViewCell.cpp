/*
 * Shows one coin transaction as three lines on the left (title, detail, time) and three on the
 * right (status, amount, balance). setTransaction turns the model into texts with the help of two
 * lookup tables, one for the status and one for the type, and asks for a new layout;
 * layoutSubviews then measures those texts and places the labels. All six texts are set on each
 * call, so a reused cell keeps nothing of its former transaction.
 */
#include "profile/UserTransactionTableViewCell.h"

#include "kit/base/Date.h"
#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Label.h"
#include "service/models/ResTransaction.h"
#include "ui/ColorAdditional.h"
#include "ui/DisplayText.h"
#include "ui/FontAdditional.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr double LargeFontSize = 15;
constexpr double SmallFontSize = 12;
constexpr double UserTransactionSideMargin = 10;
// The detail line ends in "…" past three lines, what a shipped exchange takes.
constexpr int UserTransactionMaximumDetailLines = 3;
constexpr const char* TimePattern = "yyyy/MM/dd HH:mm";
constexpr const char* DayPattern = "yyyy/MM/dd";
constexpr const char* JoinFormat = "%@%@";
constexpr const char* UserTransactionMatchFormat = "%@：%@ v %@";
constexpr const char* ProductAndParcelFormat = "%@\n%@";
constexpr const char* ParcelFormat = "%@%@\n%@%@";
constexpr const char* AmountFormat = "%@%@%@";

struct StatusEntry {
    std::string_view status;
    const char* key;
};
// Matched exactly, including case. A status that is absent from this table, or missing from the
// transaction, is shown with PendingKey.
constexpr std::array<StatusEntry, 3> Statuses { {
    { "COMPLETED", "status_completed" },
    { "IN_PROGRESS", "status_in_progress" },
    { "PRODUCT_SENT", "status_product_sent" },
} };
constexpr const char* PendingKey = "status_pending";
constexpr std::string_view ProductSent = "PRODUCT_SENT";

enum class Detail { Day,
    Empty,
    Match,
    Product };
struct TypeEntry {
    std::string_view type;
    const char* titleKey;
    Detail detail;
    const char* sign;
};
// One entry per transaction type: its title, which kind of detail line it gets and the sign put
// before the amount. The title key can differ from the type, as with \"post_jingcai\". A new type
// needs an entry here, and a new kind of detail also a case in setTransaction.
constexpr std::array<TypeEntry, 8> Types { {
    { "qiandao", "qiandao", Detail::Day, "+" },
    { "get_free_coin", "get_free_coin", Detail::Empty, "+" },
    { "buy_race", "buy_race", Detail::Match, "-" },
    { "post_jingcai", "submit_recommend", Detail::Match, "-" },
    { "buy_jingcai", "buy_jingcai", Detail::Match, "-" },
    { "sell_jingcai", "sell_jingcai", Detail::Match, "+" },
    { "jingcai_return", "jingcai_return", Detail::Match, "+" },
    { "exchange_product", "exchange_product", Detail::Product, "-" },
} };

std::shared_ptr<kit::Label> makeTransactionLabel(double fontSize, const kit::Color& color, long lines)
{
    auto label = std::make_shared<kit::Label>();
    label->setFont(FontAdditional::defaultFontWithSize(fontSize));
    label->setTextColor(color);
    label->setNumberOfLines(lines);
    return label;
}

// Gives an empty string both for a missing date and for a date the calendar cannot format.
std::string formatted(const std::optional<kit::Date>& date, const char* pattern)
{
    return date ? kit::Calendar::current().format(*date, pattern).value_or("") : std::string();
}

// "League：Host v Guest"; the names the match lacks are left empty.
std::string matchLine(const ResTransaction& transaction)
{
    const auto& race = transaction.race();
    if (!race)
        return kit::localizedString("empty");
    // Generic since it is used for the league as well as for the teams; either may be null, which
    // leaves its place in the line empty.
    auto nameOf = [](const auto& team) { return team ? DisplayText::name(team->name()) : std::string(); };
    return kit::format(UserTransactionMatchFormat, { nameOf(race->league()), nameOf(race->host()), nameOf(race->guest()) });
}

}

UserTransactionTableViewCell::UserTransactionTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_titleLabel(makeTransactionLabel(LargeFontSize, ColorAdditional::textBlackColor(), 1))
    , m_orderNumberLabel(makeTransactionLabel(SmallFontSize, ColorAdditional::textBlackColor(), UserTransactionMaximumDetailLines))
    , m_timeLabel(makeTransactionLabel(SmallFontSize, ColorAdditional::textGrayColor(), 1))
    , m_balanceLabel(makeTransactionLabel(SmallFontSize, ColorAdditional::textBlackColor(), 1))
    , m_statusLabel(makeTransactionLabel(LargeFontSize, ColorAdditional::textBlackColor(), 1))
    , m_amountLabel(makeTransactionLabel(SmallFontSize, ColorAdditional::textBlackColor(), 1))
{
    contentView()->setBackgroundColor(kit::Color::whiteColor());
    for (const auto& label : { m_titleLabel, m_orderNumberLabel, m_timeLabel, m_balanceLabel, m_statusLabel, m_amountLabel })
        contentView()->addSubview(label);
}

void UserTransactionTableViewCell::setTransaction(const ResTransaction& transaction)
{
    setSeparatorInset({});
    setLayoutMargins({});
    m_timeLabel->setText(formatted(transaction.addTime(), TimePattern));

    const auto status = std::ranges::find_if(Statuses, [&](const StatusEntry& e) { return transaction.status() && *transaction.status() == e.status; });
    // True for any status in the table, so IN_PROGRESS counts as well. It decides whether the
    // balance is shown or the \"empty\" text, and it guards status->key below, as the end iterator
    // must not be read.
    const bool settled = status != Statuses.end();
    m_balanceLabel->setText(settled ? kit::format(JoinFormat, { kit::localizedString("balance"), DisplayText::name(transaction.balance()) }) : kit::localizedString("empty"));
    m_statusLabel->setText(kit::format(JoinFormat, { kit::localizedString("status"), kit::localizedString(settled ? status->key : PendingKey) }));

    const auto type = std::ranges::find_if(Types, [&](const TypeEntry& e) { return transaction.tranType() && *transaction.tranType() == e.type; });
    // Stays empty for an unknown type, whose amount is then shown without plus or minus.
    std::string sign;
    if (type == Types.end()) {
        m_titleLabel->setText(kit::localizedString("empty"));
        m_orderNumberLabel->setText(kit::localizedString("empty"));
    } else {
        m_titleLabel->setText(kit::localizedString(type->titleKey));
        sign = type->sign;
        std::string detail;
        switch (type->detail) {
        case Detail::Day:
            detail = formatted(transaction.addTime(), DayPattern);
            break;
        case Detail::Empty:
            detail = kit::localizedString("empty");
            break;
        case Detail::Match:
            detail = matchLine(transaction);
            break;
        case Detail::Product: {
            const auto& product = transaction.exProduct();
            std::string name = product ? DisplayText::name(product->name()) : std::string();
            // A sent product takes three lines: its name, the parcel company and the parcel
            // number. Without parcel data the two captions remain with nothing after them. In any
            // other status the name stands alone.
            if (transaction.status() && *transaction.status() == ProductSent) {
                const auto& parcel = transaction.kuaiDi();
                std::string parcelText = kit::format(ParcelFormat, { kit::localizedString("kuaidi_company"), parcel ? DisplayText::name(parcel->company()) : std::string(), kit::localizedString("kuaidi_number"), parcel ? DisplayText::name(parcel->number()) : std::string() });
                detail = kit::format(ProductAndParcelFormat, { name, parcelText });
            } else {
                detail = name;
            }
            break;
        }
        }
        m_orderNumberLabel->setText(detail);
    }
    // For \"buy_race\" and an amount of 20 the text is the caption followed by \"-20\".
    m_amountLabel->setText(kit::format(AmountFormat, { kit::localizedString("amount"), sign, DisplayText::name(transaction.amount()) }));
    setNeedsLayout();
}

// Measures first, then places the left column from top to bottom, and last the right column, which
// takes its heights from the left one.
void UserTransactionTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double width = bounds.width();
    const auto amount = m_amountLabel->sizeThatFits({});
    auto title = m_titleLabel->sizeThatFits({ width - 2 * UserTransactionSideMargin, 0 });
    title.width = std::min(title.width, width - 2 * UserTransactionSideMargin);
    // The amount shares a line with the detail, so its width is taken off first: in a cell 320
    // wide with an amount 50 wide, the detail gets 320 - 20 - 50 = 250 and wraps there.
    const double detailLimit = width - 2 * UserTransactionSideMargin - amount.width;
    auto detail = m_orderNumberLabel->sizeThatFits({ detailLimit, 0 });
    detail.width = std::min(detail.width, detailLimit);
    const auto time = m_timeLabel->sizeThatFits({});
    // Four equal gaps: above, between and below the three lines. With a height of 100 and lines of
    // 18, 15 and 15, the gap is 52 / 4 = 13 and the lines start at 13, 44 and 72.
    const double gap = (bounds.height() - title.height - detail.height - time.height) / 4;

    m_titleLabel->setFrame({ UserTransactionSideMargin, gap, title.width, title.height });
    m_orderNumberLabel->setFrame({ UserTransactionSideMargin, m_titleLabel->frame().maxY() + gap, detail.width, detail.height });
    m_timeLabel->setFrame({ UserTransactionSideMargin, m_orderNumberLabel->frame().maxY() + gap, time.width, time.height });

    // Centres a label on the middle of its left neighbour, so that neighbour's frame must already
    // be set. At width 320, a label 60 wide and 14 high beside a middle of 22 goes to x = 250, y =
    // 15.
    auto rightAligned = [width](kit::Label& label, const kit::Rect& beside, kit::Size size) {
        label.setFrame({ width - UserTransactionSideMargin - size.width, beside.midY() - size.height / 2, size.width, size.height });
    };
    rightAligned(*m_statusLabel, m_titleLabel->frame(), m_statusLabel->sizeThatFits({}));
    rightAligned(*m_amountLabel, m_orderNumberLabel->frame(), amount);
    rightAligned(*m_balanceLabel, m_timeLabel->frame(), m_balanceLabel->sizeThatFits({}));
}
