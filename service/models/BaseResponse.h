#pragma once

#include "kit/base/CompactFields.h"
#include "kit/base/Date.h"
#include "kit/base/JsonDocument.h"
#include "kit/base/JsonValue.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ModelDescription;

// A list field of a model: none when the answer had no elements for it.
template<typename T>
using ModelList = std::optional<std::vector<std::shared_ptr<T>>>;

// Where a time field of a model stands: most server times are taken eight hours back before the
// date is made; a few are not.
enum class TimeShift {
    None,
    EightHoursBack,
};

// The root of every model read from the server's JSON. Models are plain data: built on the decoding
// queue from one answer object, then handed to the main thread, which alone touches them after.
//
// A model class derives from ResponseModel<Self, Base> (below), which gives it the static
// initWithDictionary(), and overrides readDictionary() to read its own keys after its base's.
// Each reader assigns its field only when the key is present with a readable value, so a missing key
// keeps the field's initial value and a later level's reading wins where two levels read one key.
// Values the service computes in single precision are float fields (readSingle). Texts of the
// service that screens compare (the finished and not-begun match states, the tips' market keys)
// and the "empty" odds line are localized strings (resources/strings/zh-Hans/models.json), never
// written in the code.
//
// The models a live list holds by the hundred (odds records, teams, leagues, matches, scores,
// events) keep their optional texts packed in one kit::CompactFields block; their text getters
// return std::optional<std::string> by value, so a loop that compares a text many times reads it
// once.
class BaseResponse {
public:
    virtual ~BaseResponse() = default;

    static constexpr double eightHours = 28800;

    // The printable form: the class name and every field that differs from its initial value, nested
    // models and lists spelled out ("ResTeam{id=\"7\", focus=true}").
    std::string description() const;
    // Two models are equal when they are of the same class and hold the same values, nested models and
    // lists compared element by element.
    bool operator==(const BaseResponse&) const;

    // True when the value is present and a JSON object.
    static bool isDictionary(const kit::JsonValue*);
    // The value of a key of a JSON object; null when absent or when `dictionary` is no object.
    static const kit::JsonValue* find(const kit::JsonValue& dictionary, std::string_view key);

    // The readings of one JSON value; none when the value has no such reading (an array for a number,
    // for example).
    // Text unchanged; a number becomes its decimal text (a whole number without fraction or
    // exponent: ids read exactly when the answer was read by kit::parseJson, which keeps those past
    // 64 bits as their digits), true/false "1"/"0".
    static std::optional<std::string> textValue(const kit::JsonValue&);
    // A number with any fraction dropped; a text's leading decimal integer (0 when none), clamped to
    // the 64-bit range.
    static std::optional<long long> integerValue(const kit::JsonValue&);
    // A number: non-zero. A text: after blanks, a sign and leading zeros, starts with 1-9, Y or T.
    static std::optional<bool> flagValue(const kit::JsonValue&);
    // The number (or a text's leading decimal number, 0 when none) rounded to single precision.
    static std::optional<double> singleValue(const kit::JsonValue&);
    // A text's leading decimal number (blanks and a sign allowed) in single precision; 0 when none.
    static float singleFromText(std::string_view);
    // The number, or a text's leading decimal number (0 when none).
    static std::optional<double> doubleValue(const kit::JsonValue&);
    // Seconds since 1970 (double reading), shifted as asked.
    static std::optional<kit::Date> timeValue(const kit::JsonValue&, TimeShift);
    // A "yyyyMMdd" text as the start of that day in the device's calendar; none when it doesn't match.
    static std::optional<kit::Date> dayValue(const kit::JsonValue&);
    // The same readings of a kit::Json value made in code rather than read from an answer.
    static std::optional<std::string> textValue(const kit::Json&);
    static std::optional<long long> integerValue(const kit::Json&);
    static std::optional<bool> flagValue(const kit::Json&);
    static std::optional<double> singleValue(const kit::Json&);
    static std::optional<double> doubleValue(const kit::Json&);
    static std::optional<kit::Date> timeValue(const kit::Json&, TimeShift);
    static std::optional<kit::Date> dayValue(const kit::Json&);

    // The key readers used by readDictionary() overrides.
    static void readText(const kit::JsonValue& dictionary, std::string_view key, std::optional<std::string>& field);
    // The same reading into the text at `index` of a model's packed texts.
    static void readText(const kit::JsonValue& dictionary, std::string_view key, kit::CompactFields::Builder& texts, size_t index);
    // The text reading of a value already found into the text at `index`.
    static void readText(const kit::JsonValue& value, kit::CompactFields::Builder& texts, size_t index);
    static void readFlag(const kit::JsonValue& dictionary, std::string_view key, bool& field);
    static void readSingle(const kit::JsonValue& dictionary, std::string_view key, double& field);
    static void readSingle(const kit::JsonValue& dictionary, std::string_view key, float& field);
    static void readDouble(const kit::JsonValue& dictionary, std::string_view key, double& field);
    static void readTime(const kit::JsonValue& dictionary, std::string_view key, std::optional<kit::Date>& field, TimeShift);
    static void readDay(const kit::JsonValue& dictionary, std::string_view key, std::optional<kit::Date>& field);

    // The same readings of a value already found, for models that find their keys in one pass
    // (KeyLookup); null stands for a missing key or a null value and leaves the field.
    static void readFlag(const kit::JsonValue* value, bool& field);
    static void readTime(const kit::JsonValue* value, std::optional<kit::Date>& field, TimeShift);

    // Integer reading into any integer field, clamped to the field's range (a negative value in an
    // unsigned field reads as 0).
    template<std::integral T>
    static void readInteger(const kit::JsonValue& dictionary, std::string_view key, T& field)
    {
        readInteger(find(dictionary, key), field);
    }
    // The same of a value already found (null leaves the field).
    template<std::integral T>
    static void readInteger(const kit::JsonValue* value, T& field)
    {
        if (!value)
            return;
        if (auto number = integerValue(*value))
            field = clampTo<T>(*number);
    }

    // A nested model, built as Element (T or a class derived from it), filled only when the key holds
    // a JSON object; anything else leaves the field.
    template<typename T, typename Element = T>
    static void readModel(const kit::JsonValue& dictionary, std::string_view key, std::shared_ptr<T>& field)
    {
        readModel<T, Element>(find(dictionary, key), field);
    }
    // The same of a value already found.
    template<typename T, typename Element = T>
    static void readModel(const kit::JsonValue* value, std::shared_ptr<T>& field)
    {
        if (isDictionary(value))
            field = Element::initWithDictionary(value);
    }

    // A list of models, one per JSON object of the key's array, in order, each built as Element (T or
    // a class derived from it). Elements that are not JSON objects are skipped; the list is created
    // only when it gets at least one element, and a value that is not an array leaves the field as it
    // was.
    template<typename T, typename Element = T>
    static void readList(const kit::JsonValue& dictionary, std::string_view key, ModelList<T>& field)
    {
        readList<T, Element>(find(dictionary, key), field);
    }
    // The same of a value already found.
    template<typename T, typename Element = T>
    static void readList(const kit::JsonValue* value, ModelList<T>& field)
    {
        if (!value || !isArray(*value))
            return;
        std::vector<std::shared_ptr<T>> list;
        list.reserve(value->size());
        for (const auto& item : *value) {
            if (auto element = Element::initWithDictionary(&item))
                list.push_back(std::move(element));
        }
        if (list.empty())
            field.reset();
        else
            field = std::move(list);
    }

    template<std::integral T>
    static T clampTo(long long value)
    {
        if constexpr (std::is_same_v<T, bool>) {
            return value != 0;
        } else if constexpr (std::is_unsigned_v<T>) {
            if (value < 0)
                return 0;
            if (static_cast<unsigned long long>(value) > std::numeric_limits<T>::max())
                return std::numeric_limits<T>::max();
            return static_cast<T>(value);
        } else {
            if (value < std::numeric_limits<T>::min())
                return std::numeric_limits<T>::min();
            if (value > std::numeric_limits<T>::max())
                return std::numeric_limits<T>::max();
            return static_cast<T>(value);
        }
    }

    // While a model reads its dictionary, the keys it finds there one by one are looked up in an
    // index of the dictionary's members, made on the first look-up (one walk instead of one per
    // key: a model asks for the long and the short form of each key, and an answer sends one).
    // ResponseModel sets it up around readDictionary(); a nested model's reading has its own.
    class MemberIndex {
    public:
        explicit MemberIndex(const kit::JsonValue& dictionary);
        ~MemberIndex();
        MemberIndex(const MemberIndex&) = delete;
        MemberIndex& operator=(const MemberIndex&) = delete;
        // The index of the reading in progress on this thread, if it reads `dictionary`.
        static MemberIndex* current(const kit::JsonValue& dictionary);
        const kit::JsonValue* find(std::string_view key);

    private:
        // A few members are compared one by one; past LinearCount they are found through a small
        // open-addressed table of their positions, hashed on the key's length and first eight
        // bytes: a look-up is one or two probes, not a walk.
        static constexpr size_t Capacity = 48;
        static constexpr int LinearCount = 8;
        static constexpr size_t SlotBits = 7;
        static constexpr size_t Slots = size_t(1) << SlotBits; // at most 3/8 full
        struct Member {
            uint64_t head; // the key's first eight bytes (zeros after a shorter key)
            const char* key;
            size_t size;
            const kit::JsonValue* value;
        };
        // Read with a load or two of fixed size (no copy of a variable length).
        static uint64_t headOf(std::string_view key)
        {
            const auto* bytes = reinterpret_cast<const unsigned char*>(key.data());
            const size_t size = key.size();
            if (size >= 8) {
                uint64_t head;
                std::memcpy(&head, bytes, sizeof head);
                return head;
            }
            if (size >= 4) {
                // Two overlapping four-byte loads; the bytes they share are equal.
                uint32_t low, high;
                std::memcpy(&low, bytes, sizeof low);
                std::memcpy(&high, bytes + size - 4, sizeof high);
                return low | (uint64_t(high) << (8 * (size - 4)));
            }
            if (size == 0)
                return 0;
            return bytes[0] | (uint64_t(bytes[size / 2]) << (8 * (size / 2))) | (uint64_t(bytes[size - 1]) << (8 * (size - 1)));
        }
        static size_t slotOf(uint64_t head, size_t size)
        {
            return static_cast<size_t>(((head ^ (uint64_t(size) << 56)) * 0x9E3779B97F4A7C15ull) >> (64 - SlotBits));
        }
        static bool sameKey(const Member& member, uint64_t head, std::string_view key)
        {
            if (member.size != key.size() || member.head != head)
                return false;
            // Keys are mostly eight bytes or fewer; longer ones compare the rest.
            return key.size() <= sizeof head || std::memcmp(member.key + sizeof head, key.data() + sizeof head, key.size() - sizeof head) == 0;
        }
        void build();

        const kit::JsonValue& m_dictionary;
        MemberIndex* m_outer;
        // Made on the first look-up; -1: not yet, -2: too many members (look-ups walk the object).
        int m_count = -1;
        // The position + 1 of the member in each slot; 0: empty.
        std::array<uint8_t, Slots> m_slots;
        std::array<Member, Capacity> m_members;
    };

protected:
    template<typename Self, typename Base>
    friend class ResponseModel;

    // Reads this level's keys from a JSON object; every override runs its base's first.
    virtual void readDictionary(const kit::JsonValue&) { }
    // Adds this level's fields to the printable form; every override runs its base's first.
    virtual void describe(ModelDescription&) const { }

private:
    static bool isArray(const kit::JsonValue&);
};

std::ostream& operator<<(std::ostream&, const BaseResponse&);

// Gives a model class its constructor from JSON:
//     class ResTeam : public ResponseModel<ResTeam> { ... };
//     class ResLeague : public ResponseModel<ResLeague, ResTeam> { ... };
// Self needs a public default constructor; its initial field values are the "missing key" values.
template<typename Self, typename Base = BaseResponse>
class ResponseModel : public Base {
public:
    // The model read from a JSON object; null when there is no value or it is not a JSON object.
    static std::shared_ptr<Self> initWithDictionary(const kit::JsonValue* dictionary)
    {
        if (!BaseResponse::isDictionary(dictionary))
            return nullptr;
        auto model = std::make_shared<Self>();
        BaseResponse::MemberIndex index(*dictionary);
        static_cast<BaseResponse&>(*model).readDictionary(*dictionary);
        return model;
    }
    static std::shared_ptr<Self> initWithDictionary(const kit::JsonValue& dictionary) { return initWithDictionary(&dictionary); }
    static std::shared_ptr<Self> initWithDictionary(std::nullptr_t) { return nullptr; }
    // From a kit::Json as it is (nulls included), through a document made for the reading.
    static std::shared_ptr<Self> initWithDictionary(const kit::Json& dictionary)
    {
        auto document = kit::JsonDocument::fromJson(dictionary);
        return Self::initWithDictionary(&document.root());
    }
};
