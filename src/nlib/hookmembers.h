#pragma once

#include <cstddef>
#include <string_view>
#include <tuple>
#include <vector>

// The lists of the members of the hook and factory records through which lower libraries call
// up into higher ones. Each record keeps its list beside it; a count check there fails the
// build when a member is added without its row, and a test of the program's set-up reads the
// lists to find every member that start-up leaves unset.

// One member of a record by name, and whether it is set.
struct SHookMemberState {
    std::string_view name;
    bool set = false;
};

// A member is set when it tests true: a function, a function pointer or an interface pointer.
// A member of another kind is set by the HookIsSet overload declared beside its type.
template <class T>
requires requires(const T& member)
{
    static_cast<bool>(member);
}
bool HookIsSet(const T& member)
{
    return static_cast<bool>(member);
}

// A member of `Record` named for the list.
template <class Record, class Member> struct SHookMember {
    std::string_view name;
    Member Record::*pointer;
};

template <class Record, class Member>
constexpr SHookMember<Record, Member> HookMember(std::string_view name, Member Record::*pointer)
{
    return { name, pointer };
}

// Every member of a record, in the record's order.
template <class Record, class... Members> class NHookMemberList {
public:
    constexpr explicit NHookMemberList(SHookMember<Record, Members>... members)
        : m_members { members... }
    {
    }

    static constexpr std::size_t Count() { return sizeof...(Members); }

    std::vector<SHookMemberState> States(const Record& record) const
    {
        return std::apply(
            [&record](const auto&... member) {
                return std::vector<SHookMemberState> { { member.name, HookIsSet(record.*member.pointer) }... };
            },
            m_members);
    }

private:
    std::tuple<SHookMember<Record, Members>...> m_members;
};

namespace hookmembers_detail {

// Stands for any member in the brace list that counts a record's members; never called.
struct SAnyMember {
    template <class T> constexpr operator T() const;
};

} // namespace hookmembers_detail

// The number of members of an aggregate record: the longest brace list that initialises it.
template <class Record, class... Given> consteval std::size_t AggregateMemberCount()
{
    if constexpr (requires { Record { Given {}..., hookmembers_detail::SAnyMember {} }; }) {
        return AggregateMemberCount<Record, Given..., hookmembers_detail::SAnyMember>();
    } else {
        return sizeof...(Given);
    }
}
