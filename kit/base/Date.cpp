#include "kit/base/Date.h"

#include "kit/base/Clock.h"
#include "kit/base/Localization.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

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

// ICU builds calendars and formatters from its locale and zone data, which costs far more than
// the work asked of them; each thread keeps the ones it made, by zone, locale (and pattern), and
// hands out copies of the calendars. A few dozen at most are kept.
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
