/*
 * Parses item id text into an int and fills item records from shop records, where the id goes in
 * as text.
 */
#include "state/iteminfo.h"

#include <climits>
#include <cstdint>

int ReadItemIdNumber(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Past INT_MAX further digits are consumed but not added, so the 64-bit value cannot
        // overflow before the clamps below.
        if (value <= INT_MAX) {
            value = value * 10 + (text[at] - '0');
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

int SItemInfo::ItemIdNumber() const
{
    return ReadItemIdNumber(m_itemId);
}

// Fields the record lacks, such as count, cards and options, keep their old values.
void SItemInfo::AssignFromListRecord(const SItemListRecord& record)
{
    SetItemId(record.m_itemId);
    m_price = record.m_price;
    m_salePrice = record.m_salePrice;
    m_index = record.m_index;
    m_itemType = record.m_itemType;
    m_isIdentified = record.m_isIdentified;
    m_hasIndex = record.m_index != -1 ? 1 : 0;
}
