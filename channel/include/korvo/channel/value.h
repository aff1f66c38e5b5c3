#pragma once
// A value that crosses between the host program and the application module.
// Only plain data: the two sides never share memory, they exchange copies.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace korvo::channel {

class Value;
using ValueList = std::vector<Value>;
// Keys of a channel map are values too; order of insertion is kept.
using ValueMap = std::vector<std::pair<Value, Value>>;

class Value {
public:
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string,
                                 std::vector<std::uint8_t>, std::vector<std::int32_t>,
                                 std::vector<std::int64_t>, std::vector<double>, ValueList, ValueMap>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : m_v(v) {}
    Value(std::int32_t v) : m_v(v) {}
    Value(std::int64_t v) : m_v(v) {}
    Value(double v) : m_v(v) {}
    Value(const char *v) : m_v(std::string(v)) {}
    Value(std::string v) : m_v(std::move(v)) {}
    Value(std::vector<std::uint8_t> v) : m_v(std::move(v)) {}
    Value(std::vector<std::int32_t> v) : m_v(std::move(v)) {}
    Value(std::vector<std::int64_t> v) : m_v(std::move(v)) {}
    Value(std::vector<double> v) : m_v(std::move(v)) {}
    Value(ValueList v) : m_v(std::move(v)) {}
    Value(ValueMap v) : m_v(std::move(v)) {}

    [[nodiscard]] const Storage &storage() const { return m_v; }
    [[nodiscard]] bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    template<class T>
    [[nodiscard]] bool is() const { return std::holds_alternative<T>(m_v); }
    template<class T>
    [[nodiscard]] const T *get() const { return std::get_if<T>(&m_v); }
    template<class T>
    [[nodiscard]] T *get() { return std::get_if<T>(&m_v); }

    // Map lookup by string key; nullptr when this is not a map or the key is missing.
    [[nodiscard]] const Value *find(std::string_view key) const
    {
        const auto *m = get<ValueMap>();
        if (!m)
            return nullptr;
        for (const auto &[k, v] : *m) {
            if (const auto *s = k.get<std::string>(); s && *s == key)
                return &v;
        }
        return nullptr;
    }

    friend bool operator==(const Value &a, const Value &b) { return a.m_v == b.m_v; }

private:
    Storage m_v;
};

// A map with string keys, the common shape of call arguments and events.
inline Value stringMap(std::initializer_list<std::pair<std::string, Value>> entries)
{
    ValueMap m;
    m.reserve(entries.size());
    for (const auto &[k, v] : entries)
        m.emplace_back(Value(k), v);
    return Value(std::move(m));
}

// The string stored under `key` in a call argument; absent when the argument is
// not a map, the key is missing or its value is not a string.
inline std::optional<std::string> stringArgument(const Value &arguments, std::string_view key)
{
    const Value *v = arguments.find(key);
    if (!v)
        return std::nullopt;
    if (const auto *s = v->get<std::string>())
        return *s;
    return std::nullopt;
}

} // namespace korvo::channel
