#include "kit/base/Date.h"

#include "kit/base/Clock.h"
#include "kit/base/Localization.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/numsys.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace kit {

namespace {

std::mutex g_defaultsMutex;
std::string g_pinnedTimeZone;
std::string g_pinnedLocale;

std::string deviceTimeZone()
{
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    tz->getID(id);
    std::string out;
    id.toUTF8String(out);
    return out.empty() ? "UTC" : out;
}

// The locale of the app's language ("zh-Hans" gives "zh_Hans"), so that dates read as the rest of
// the app does; worked out again only when the languages change.
std::string dateAppLocale()
{
    static std::mutex mutex;
    static uint64_t generation = 0;
    static std::string locale;
    auto& strings = Localization::shared();
    const uint64_t current = strings.generation();
    {
        std::lock_guard lock(mutex);
        if (generation == current && !locale.empty())
            return locale;
    }
    std::string language = strings.language();
    std::replace(language.begin(), language.end(), '-', '_');
    if (language.empty())
        language = "zh_Hans";
    std::lock_guard lock(mutex);
    generation = current;
    locale = language;
    return locale;
}

// ICU builds calendars, formatters and numbering systems from its locale and zone data, which
// costs far more than the work asked of them; each thread keeps the ones it made, by zone, locale
// (and pattern), and hands out copies of the calendars. A few dozen at most are kept.
constexpr size_t KeptPerThread = 32;

template<typename Made>
Made* keptOrMade(std::map<std::string, std::unique_ptr<Made>>& kept, const std::string& key, const std::function<std::unique_ptr<Made>()>& make)
{
    auto it = kept.find(key);
    if (it == kept.end()) {
        if (kept.size() >= KeptPerThread)
            kept.clear();
        it = kept.emplace(key, make()).first;
    }
    return it->second.get();
}

std::unique_ptr<icu::Calendar> newCalendar(const std::string& tz, const std::string& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    auto* zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(tz));
    std::unique_ptr<icu::Calendar> cal(new icu::GregorianCalendar(zone, icu::Locale(locale.c_str()), status));
    if (U_FAILURE(status))
        return nullptr;
    return cal;
}

std::unique_ptr<icu::Calendar> makeCalendar(const std::string& tz, const std::string& locale)
{
    thread_local std::map<std::string, std::unique_ptr<icu::Calendar>> kept;
    const auto* prototype = keptOrMade<icu::Calendar>(kept, tz + '\n' + locale, [&] { return newCalendar(tz, locale); });
    return prototype ? std::unique_ptr<icu::Calendar>(prototype->clone()) : nullptr;
}

// A formatter for the pattern in the zone and locale, kept by the thread; null when ICU rejects it.
icu::SimpleDateFormat* formatterFor(const std::string& tz, const std::string& locale, const std::string& pattern)
{
    thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> kept;
    return keptOrMade<icu::SimpleDateFormat>(kept, tz + '\n' + locale + '\n' + pattern, [&]() -> std::unique_ptr<icu::SimpleDateFormat> {
        UErrorCode status = U_ZERO_ERROR;
        auto formatter = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern), icu::Locale(locale.c_str()), status);
        auto cal = newCalendar(tz, locale);
        if (U_FAILURE(status) || !cal)
            return nullptr;
        formatter->adoptCalendar(cal.release());
        return formatter;
    });
}

// Whether the locale writes numbers in ASCII digits (its numbering system is "latn"), as a
// formatter of the locale would; its numbering system is kept by the thread.
bool writesAsciiDigits(const std::string& locale)
{
    thread_local std::map<std::string, std::unique_ptr<icu::NumberingSystem>> kept;
    const auto* numbers = keptOrMade<icu::NumberingSystem>(kept, locale, [&]() -> std::unique_ptr<icu::NumberingSystem> {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberingSystem> made(icu::NumberingSystem::createInstance(icu::Locale(locale.c_str()), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    });
    return numbers && std::strcmp(numbers->getName(), "latn") == 0;
}

// A pattern's numeric field: the run of letters, the calendar's field and what is added to it.
struct NumericField {
    const char* letters;
    UCalendarDateFields field;
    int32_t added;
};
constexpr std::array<NumericField, 6> NumericFields { {
    { "yyyy", UCAL_YEAR, 0 },
    { "MM", UCAL_MONTH, 1 },
    { "dd", UCAL_DATE, 0 },
    { "HH", UCAL_HOUR_OF_DAY, 0 },
    { "mm", UCAL_MINUTE, 0 },
    { "ss", UCAL_SECOND, 0 },
} };

// A piece of a numeric pattern: a field, or (field null) a mark standing for itself.
struct PatternPiece {
    const NumericField* field = nullptr;
    char mark = 0;
};

// The pieces of a pattern made of zero-padded numbers only ("yyyy/MM/dd HH:mm") and ASCII marks
// between them; none for any other pattern (other letters, a quote for literal letters, bytes
// past ASCII, or no field at all), which is ICU's formatter's to write.
std::optional<std::vector<PatternPiece>> numericPieces(const std::string& pattern)
{
    std::vector<PatternPiece> pieces;
    bool anyField = false;
    for (size_t at = 0; at < pattern.size();) {
        const char c = pattern[at];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            if (c == '\'' || static_cast<unsigned char>(c) >= 0x80)
                return std::nullopt;
            pieces.push_back({ nullptr, c });
            ++at;
            continue;
        }
        const size_t run = std::min(pattern.find_first_not_of(c, at), pattern.size()) - at;
        const std::string_view letters(pattern.data() + at, run);
        const auto* field = std::find_if(NumericFields.begin(), NumericFields.end(), [&](const NumericField& f) { return letters == f.letters; });
        if (field == NumericFields.end())
            return std::nullopt;
        pieces.push_back({ field, 0 });
        anyField = true;
        at += run;
    }
    if (!anyField)
        return std::nullopt;
    return pieces;
}

// The pieces written from the calendar's fields as ICU's formatter writes them in a locale of
// ASCII digits: a list's times need none of the names, symbols and number formats that building
// the formatter reads. None for years outside 1 to 9999.
std::optional<std::string> numericText(const icu::Calendar& calendar, const std::vector<PatternPiece>& pieces)
{
    UErrorCode status = U_ZERO_ERROR;
    if (calendar.get(UCAL_ERA, status) != 1)
        return std::nullopt;
    std::string text;
    for (const auto& piece : pieces) {
        if (!piece.field) {
            text += piece.mark;
            continue;
        }
        const int32_t value = calendar.get(piece.field->field, status) + piece.field->added;
        if (U_FAILURE(status) || value < 0 || (piece.field->field == UCAL_YEAR && (value < 1 || value > 9999)))
            return std::nullopt;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%0*d", static_cast<int>(std::strlen(piece.field->letters)), static_cast<int>(value));
        text += digits;
    }
    return text;
}

double toMillis(Date d)
{
    return d.seconds * 1000.0;
}
Date fromMillis(double ms)
{
    return Date { ms / 1000.0 };
}

}

Date Date::now()
{
    return Date { Clock::current().now() };
}

Calendar::Calendar(std::string timeZoneId, std::string localeId)
    : m_timeZone(std::move(timeZoneId))
    , m_locale(std::move(localeId))
{
}

Calendar Calendar::current()
{
    return Calendar(defaultTimeZone(), defaultLocale());
}

void Calendar::setDefaultTimeZone(const std::string& id)
{
    std::lock_guard lock(g_defaultsMutex);
    g_pinnedTimeZone = id;
}

void Calendar::setDefaultLocale(const std::string& id)
{
    std::lock_guard lock(g_defaultsMutex);
    g_pinnedLocale = id;
}

std::string Calendar::defaultTimeZone()
{
    std::lock_guard lock(g_defaultsMutex);
    if (!g_pinnedTimeZone.empty())
        return g_pinnedTimeZone;
    static const std::string device = deviceTimeZone();
    return device;
}

std::string Calendar::defaultLocale()
{
    {
        std::lock_guard lock(g_defaultsMutex);
        if (!g_pinnedLocale.empty())
            return g_pinnedLocale;
    }
    return dateAppLocale();
}

DateComponents Calendar::components(Date d) const
{
    DateComponents c;
    auto cal = makeCalendar(m_timeZone, m_locale);
    if (!cal)
        return c;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(toMillis(d), status);
    c.year = cal->get(UCAL_YEAR, status);
    if (cal->get(UCAL_ERA, status) == 0)
        c.year = 1 - *c.year;
    c.month = cal->get(UCAL_MONTH, status) + 1;
    c.day = cal->get(UCAL_DATE, status);
    c.hour = cal->get(UCAL_HOUR_OF_DAY, status);
    c.minute = cal->get(UCAL_MINUTE, status);
    c.second = cal->get(UCAL_SECOND, status);
    c.weekday = cal->get(UCAL_DAY_OF_WEEK, status);
    return c;
}

std::optional<Date> Calendar::date(const DateComponents& c) const
{
    auto cal = makeCalendar(m_timeZone, m_locale);
    if (!cal)
        return std::nullopt;
    cal->clear();
    cal->setLenient(true);
    long year = c.year.value_or(1970);
    if (year <= 0) {
        cal->set(UCAL_ERA, 0);
        cal->set(UCAL_YEAR, static_cast<int32_t>(1 - year));
    } else {
        cal->set(UCAL_YEAR, static_cast<int32_t>(year));
    }
    cal->set(UCAL_MONTH, static_cast<int32_t>(c.month.value_or(1) - 1));
    cal->set(UCAL_DATE, static_cast<int32_t>(c.day.value_or(1)));
    cal->set(UCAL_HOUR_OF_DAY, static_cast<int32_t>(c.hour.value_or(0)));
    cal->set(UCAL_MINUTE, static_cast<int32_t>(c.minute.value_or(0)));
    cal->set(UCAL_SECOND, static_cast<int32_t>(c.second.value_or(0)));
    UErrorCode status = U_ZERO_ERROR;
    double ms = cal->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fromMillis(ms);
}

Date Calendar::adding(Date d, const DateComponents& delta) const
{
    auto cal = makeCalendar(m_timeZone, m_locale);
    if (!cal)
        return d;
    UErrorCode status = U_ZERO_ERROR;
    double fraction = d.seconds - std::floor(d.seconds);
    cal->setTime(std::floor(d.seconds) * 1000.0, status);
    auto add = [&](UCalendarDateFields field, const std::optional<long>& amount, long factor = 1) {
        if (amount && *amount)
            cal->add(field, static_cast<int32_t>(*amount * factor), status);
    };
    add(UCAL_YEAR, delta.year);
    add(UCAL_MONTH, delta.month);
    add(UCAL_DATE, delta.week, 7);
    add(UCAL_DATE, delta.day);
    add(UCAL_HOUR_OF_DAY, delta.hour);
    add(UCAL_MINUTE, delta.minute);
    add(UCAL_SECOND, delta.second);
    double ms = cal->getTime(status);
    if (U_FAILURE(status))
        return d;
    return Date { ms / 1000.0 + fraction };
}

Date Calendar::startOfDay(Date d) const
{
    auto c = components(d);
    return date({ .year = c.year, .month = c.month, .day = c.day }).value_or(d);
}

Date Calendar::startOfMonth(Date d) const
{
    auto c = components(d);
    return date({ .year = c.year, .month = c.month, .day = 1 }).value_or(d);
}

Date Calendar::startOfYear(Date d) const
{
    auto c = components(d);
    return date({ .year = c.year, .month = 1, .day = 1 }).value_or(d);
}

int Calendar::daysInMonth(Date d) const
{
    auto cal = makeCalendar(m_timeZone, m_locale);
    if (!cal)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(toMillis(d), status);
    return cal->getActualMaximum(UCAL_DATE, status);
}

std::optional<std::string> Calendar::format(Date d, const std::string& pattern) const
{
    // A numeric pattern is written from a calendar; only other patterns need a formatter.
    if (auto pieces = numericPieces(pattern); pieces && writesAsciiDigits(m_locale)) {
        if (auto cal = makeCalendar(m_timeZone, m_locale)) {
            UErrorCode status = U_ZERO_ERROR;
            cal->setTime(toMillis(d), status);
            if (U_SUCCESS(status)) {
                if (auto text = numericText(*cal, *pieces))
                    return text;
            }
        }
    }
    auto* formatter = formatterFor(m_timeZone, m_locale, pattern);
    if (!formatter)
        return std::nullopt;
    icu::UnicodeString out;
    formatter->format(toMillis(d), out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

}
