#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// One value handed to CLuaBridge::Call: an argument to push, or the place that receives a
// result. The bridge builds one per value of the call's parameter pack, so each letter of
// the signature is checked against what the caller really passed instead of being trusted.
struct SLuaCallArg {
    enum class Kind {
        Integer, // any integer or bool up to 32 bits: the letters b and d
        Number, // float or double: the letter l
        Text, // const char*, std::string, std::string_view: the letter s
        BoolResult, // bool*: b
        IntResult, // int*: d
        NumberResult, // double*: l
        TextResult, // std::string*: s; left as it was when the value is no text
        OptionalResult, // std::optional<std::string>*: s; empty when the value is no text
        OptionalIntResult, // std::optional<int>*: d; empty when the value is no number
    };

    Kind kind = Kind::Integer;
    std::int32_t integer = 0;
    double number = 0;
    std::string_view text;
    bool nullText = false; // a null const char*, pushed as nil
    void* result = nullptr;
};

template <class T> SLuaCallArg MakeLuaCallArg(const T& value)
{
    using Kind = SLuaCallArg::Kind;
    SLuaCallArg arg;
    if constexpr (std::is_same_v<T, bool*>) {
        arg.kind = Kind::BoolResult;
        arg.result = value;
    } else if constexpr (std::is_same_v<T, int*>) {
        arg.kind = Kind::IntResult;
        arg.result = value;
    } else if constexpr (std::is_same_v<T, double*>) {
        arg.kind = Kind::NumberResult;
        arg.result = value;
    } else if constexpr (std::is_same_v<T, std::string*>) {
        arg.kind = Kind::TextResult;
        arg.result = value;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>*>) {
        arg.kind = Kind::OptionalResult;
        arg.result = value;
    } else if constexpr (std::is_same_v<T, std::optional<int>*>) {
        arg.kind = Kind::OptionalIntResult;
        arg.result = value;
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        arg.kind = Kind::Text;
        arg.nullText = value == nullptr;
        arg.text = value ? std::string_view(value) : std::string_view();
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        arg.kind = Kind::Text;
        arg.text = value;
    } else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) {
        arg.kind = Kind::Integer;
        arg.integer = static_cast<std::int32_t>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        arg.kind = Kind::Number;
        arg.number = static_cast<double>(value);
    } else {
        static_assert(!sizeof(T), "a Lua call takes 32-bit integers, doubles, texts and pointers to results");
    }
    return arg;
}
