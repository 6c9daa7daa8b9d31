/*
 * Fills, resets and copies item records, and turns them into a tagged byte form and back. The slot
 * setters guard their slot numbers, while the two record assigners overwrite a fixed set of fields
 * and leave the rest alone. WriteTagged sends fields through a byte writer and a table that pairs
 * tags with int members. ReadTagged looks up the same table, so an int field listed there needs no
 * case of its own when reading.
 */
#include "gamedata/iteminfo.h"

#include "gamedata/texttablereader.h"
#include "nlib/bytereader.h"

#include <algorithm>
#include <cstring>

namespace {

// Tags of the tagged form.
enum : std::uint16_t {
    kTagStart = 281,
    kTagEnd = 282,
    kTagType = 283,
    kTagLocation = 284,
    kTagIndex = 285,
    kTagWearLocation = 286,
    kTagCount = 287,
    kTagPrice = 288,
    kTagSalePrice = 289,
    kTagCards = 290,
    kTagItemId = 291,
    kTagListText = 292,
    kTagIdentified = 293,
    kTagDamaged = 294,
    kTagRefineLevel = 295,
    kTagViewKind = 296,
    kTagExpireTime = 297,
    kTagWeight = 298,
};

// Two bytes of tag plus four of length, so the smallest form, a start and an end element, takes 12
// bytes.
constexpr std::size_t kElementHeaderBytes = 6;
constexpr std::size_t kMaxListTextBytes = 259;
constexpr int kCardSlots = 4;
constexpr int kOptionSlots = 5;

// The 32-bit fields of the tagged form.
struct SIntFieldTag {
    std::uint16_t tag;
    int SItemFields::*field;
};
// Keep the rows in rising tag order: WriteIntFields emits them as they stand. A new row is read at
// once, but is written only when its tag lies in a range WriteTagged asks for.
constexpr SIntFieldTag kIntFieldTags[] = {
    { kTagType, &SItemFields::m_itemType },
    { kTagLocation, &SItemFields::m_location },
    { kTagIndex, &SItemFields::m_index },
    { kTagWearLocation, &SItemFields::m_wearLocation },
    { kTagCount, &SItemFields::m_count },
    { kTagPrice, &SItemFields::m_price },
    { kTagSalePrice, &SItemFields::m_salePrice },
    { kTagRefineLevel, &SItemFields::m_refineLevel },
    { kTagExpireTime, &SItemFields::m_expireTime },
    { kTagWeight, &SItemFields::m_weight },
};

int SItemFields::*IntField(std::uint16_t tag)
{
    for (const SIntFieldTag& entry : kIntFieldTags) {
        if (entry.tag == tag) {
            return entry.field;
        }
    }
    return nullptr;
}

class CTaggedWriter {
public:
    void Element(std::uint16_t tag, const void* data, std::size_t sizeBytes)
    {
        Put(&tag, sizeof(tag));
        const auto length = static_cast<std::uint32_t>(sizeBytes);
        Put(&length, sizeof(length));
        Put(data, sizeBytes);
    }
    template <class T> void Value(std::uint16_t tag, const T& value) { Element(tag, &value, sizeof(value)); }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    void Put(const void* data, std::size_t sizeBytes)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + sizeBytes);
    }
    std::vector<std::uint8_t> m_bytes;
};

// The int fields whose tags lie from `first` to `last`, in tag order.
void WriteIntFields(CTaggedWriter& out, const SItemFields& item, std::uint16_t first, std::uint16_t last)
{
    for (const SIntFieldTag& entry : kIntFieldTags) {
        // Both ends count: 283 to 289 covers type through sale price, while refine level, 295,
        // falls outside both ranges and is written by itself.
        if (entry.tag >= first && entry.tag <= last) {
            out.Value(entry.tag, item.*entry.field);
        }
    }
}

// Copies an element's data into a field of exactly its width; other lengths are skipped.
template <class T> void TakeValue(std::span<const std::uint8_t> data, T& field)
{
    // A shorter element would make memcpy read past the data, and a longer one would be cut
    // silently.
    if (data.size() == sizeof(T)) {
        std::memcpy(&field, data.data(), sizeof(T));
    }
}

} // namespace

SItemInfo& SItemInfo::operator=(const SItemInfo& other)
{
    static_cast<SItemFields&>(*this) = other;
    return *this;
}

void SItemInfo::Clear()
{
    static_cast<SItemFields&>(*this) = SItemFields {};
}

int SItemInfo::ItemIdNumber() const
{
    return ReadLeadingInt(m_itemId);
}

bool SItemInfo::SetAuxText(std::string_view text)
{
    m_listText = text;
    return !m_listText.empty();
}

void SItemInfo::SetCard(int cardId, int n)
{
    if (n >= 0 && n < kCardSlots) {
        m_cards[static_cast<std::size_t>(n)] = cardId;
    }
}

void SItemInfo::SetRandomOption(std::uint32_t packed, std::uint8_t param, int n)
{
    if (n >= 0 && n < kOptionSlots) {
        // A packed value of 0x00050003 gives id 3 and value 5. m_optionCount is not raised here.
        m_options[static_cast<std::size_t>(n)]
            = { static_cast<std::uint16_t>(packed & 0xFFFF), static_cast<std::uint16_t>(packed >> 16), param };
    }
}

// Count, cards, refine level and options are not touched, so a record that is reused keeps its
// earlier ones unless it is cleared first.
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

void SItemInfo::AssignFromSlotRecord(const SItemSlotRecord& record)
{
    m_index = record.m_index;
    m_price = record.m_price;
    m_salePrice = record.m_salePrice;
    m_count = record.m_count;
    m_itemId = record.m_itemId;
    m_itemType = record.m_itemType;
    m_isIdentified = record.m_isIdentified;
    m_refineLevel = record.m_refineLevel;
    m_cards = record.m_cards;
    // A count outside 0 to 5 drops the options as a whole: 6 stores a count of 0 and five empty
    // options, which keeps m_optionCount usable as a bound for m_options.
    const bool options = record.m_optionCount >= 0 && record.m_optionCount <= kOptionSlots;
    m_optionCount = options ? record.m_optionCount : 0;
    m_options = options ? record.m_options : std::array<SItemOption, 5> {};
}

bool SItemInfo::LessByListText(const SItemInfo& other) const
{
    return m_listText < other.m_listText;
}

std::vector<std::uint8_t> SItemInfo::WriteTagged() const
{
    CTaggedWriter out;
    out.Element(kTagStart, nullptr, 0);
    WriteIntFields(out, *this, kTagType, kTagSalePrice);
    out.Value(kTagCards, m_cards);
    // The id travels as a number, so its text is normalised on the way: "00501" is read back as
    // "501".
    out.Value(kTagItemId, ItemIdNumber());
    out.Element(kTagListText, m_listText.data(), m_listText.size());
    out.Value(kTagIdentified, m_isIdentified);
    out.Value(kTagDamaged, m_isDamaged);
    out.Value(kTagRefineLevel, m_refineLevel);
    out.Value(kTagViewKind, m_viewKind);
    WriteIntFields(out, *this, kTagExpireTime, kTagWeight);
    out.Element(kTagEnd, nullptr, 0);
    return out.Take();
}

// Fields without an element keep their earlier values, and the random options and m_stateA have no
// tag at all, so clear the record first when old contents must not remain.
int SItemInfo::ReadTagged(std::span<const std::uint8_t> bytes)
{
    NByteReader reader(bytes);
    if (!reader.Has(kElementHeaderBytes) || reader.ReadU16() != kTagStart) {
        return -1;
    }
    // Skips the start element's length unread; its data is taken to be empty.
    reader.Seek(kElementHeaderBytes);
    while (reader.Has(kElementHeaderBytes)) {
        const std::size_t at = reader.Position();
        const std::uint16_t tag = reader.ReadU16();
        const std::uint32_t length = reader.ReadU32();
        if (tag == kTagEnd) {
            return static_cast<int>(reader.Position());
        }
        if (length > reader.Remaining()) {
            // This is the offset of the header whose data is cut off; the fields read before it
            // stay filled.
            return static_cast<int>(at);
        }
        const std::span<const std::uint8_t> data = reader.ReadSpan(length);
        switch (tag) {
        case kTagCards: TakeValue(data, m_cards); break;
        case kTagIdentified: TakeValue(data, m_isIdentified); break;
        case kTagDamaged: TakeValue(data, m_isDamaged); break;
        case kTagViewKind: TakeValue(data, m_viewKind); break;
        case kTagItemId:
            // A wrong length must leave the old id, so the size is checked before SetItemId could
            // store the initial 0.
            if (std::int32_t id = 0; data.size() == sizeof(id)) {
                TakeValue(data, id);
                SetItemId(id);
            }
            break;
        case kTagListText: {
            const auto kept = data.first(std::min(data.size(), kMaxListTextBytes));
            const auto end = std::find(kept.begin(), kept.end(), std::uint8_t { 0 });
            m_listText.assign(kept.begin(), end);
            break;
        }
        default:
            // The data is already consumed here, so an unknown tag is passed over by doing
            // nothing.
            if (int SItemFields::*field = IntField(tag)) {
                TakeValue(data, this->*field);
            }
            break;
        }
    }
    return static_cast<int>(reader.Position());
}
