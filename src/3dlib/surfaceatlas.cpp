/*
 * Packs many small pictures into shared texture pages, so that surfaces drawn in succession can
 * use the same texture. Take finds a cell and returns a slot; the slot uploads its picture with
 * Update, draws it with Draw, and hands the cell back when it is released or destroyed. Pages are
 * divided into horizontal shelves of equal cells, and a page lives as long as slots use it. Slots
 * refer to a page by pointer, which stays valid because each page is allocated on its own, and to
 * a shelf by index, because the shelf list can move as it grows.
 */
#include "3dlib/surfaceatlas.h"

#include "3dlib/3ddevice.h"
#include "3dlib/texture.h"
#include "platform/device3d.h"
#include "platform/devicetexture.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <utility>

CSurfaceAtlas::lcSlot::~lcSlot()
{
    Release();
}

CSurfaceAtlas::lcSlot::lcSlot(lcSlot&& other) noexcept
{
    *this = std::move(other);
}

// Gives back the cell held so far, then takes the other's. The other slot is left without a page,
// so its destructor cannot return the same cell a second time.
CSurfaceAtlas::lcSlot& CSurfaceAtlas::lcSlot::operator=(lcSlot&& other) noexcept
{
    if (this != &other) {
        Release();
        m_atlas = std::exchange(other.m_atlas, nullptr);
        m_page = std::exchange(other.m_page, nullptr);
        m_shelf = other.m_shelf;
        m_x = other.m_x;
        m_y = other.m_y;
        m_width = other.m_width;
        m_height = other.m_height;
        m_visible = other.m_visible;
    }
    return *this;
}

void CSurfaceAtlas::lcSlot::Release()
{
    if (m_page) {
        m_atlas->Give(*this);
        // Cleared after Give, which may have destroyed the page; a second Release then does
        // nothing.
        m_page = nullptr;
        m_atlas = nullptr;
    }
}

CTexture* CSurfaceAtlas::lcSlot::Page() const
{
    return m_page ? m_page->texture.get() : nullptr;
}

bool CSurfaceAtlas::lcSlot::Update(const std::uint32_t* pixels)
{
    if (!m_page) {
        return false;
    }
    const std::optional<SRect> visible = m_page->texture->UpdatePart(
        m_x, m_y, std::uint32_t(m_width), std::uint32_t(m_height), pixels, std::uint32_t(m_width));
    // A failed upload leaves an empty rectangle, so Draw shows nothing until an update succeeds.
    m_visible = visible.value_or(SRect {});
    return visible.has_value();
}

// Draws the visible part of the picture at its own size; `width` and `height` cut it and do not
// scale it. With visible columns 4 to 20 and width 16, 12 columns are drawn, starting at x + 4.
void CSurfaceAtlas::lcSlot::Draw(int x, int y, int width, int height, std::uint32_t argb) const
{
    const int left = m_visible.left;
    const int top = m_visible.top;
    const int right = std::min(m_visible.right, width);
    const int bottom = std::min(m_visible.bottom, height);
    if (m_page && left < right && top < bottom) {
        m_page->texture->DrawPart(
            x + left, y + top, right - left, bottom - top, m_x + std::uint32_t(left), m_y + std::uint32_t(top), argb);
    }
}

CSurfaceAtlas::CSurfaceAtlas() = default;

CSurfaceAtlas::~CSurfaceAtlas() = default;

CSurfaceAtlas& CSurfaceAtlas::Instance()
{
    // Never deleted, so slots destroyed during program exit still find the atlas to give their
    // cells back to.
    static auto* atlas = new CSurfaceAtlas;
    return *atlas;
}

CSurfaceAtlas::lcSlot CSurfaceAtlas::Take(int width, int height)
{
    lcSlot slot;
    const plat::Device3D* device = g_3dDevice.Device();
    if (!device || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return slot;
    }
    // Sides are rounded up to powers of two, so that pictures of similar size share shelves and
    // can reuse each other's cells: 100 x 20 takes a 128 x 32 cell.
    const std::uint32_t cellWidth = std::bit_ceil(std::uint32_t(width));
    const std::uint32_t cellHeight = std::bit_ceil(std::uint32_t(height));
    if (!FindCell(device, cellWidth, cellHeight, slot)) {
        return slot;
    }
    m_lastPage = slot.m_page;
    slot.m_atlas = this;
    slot.m_width = width;
    slot.m_height = height;
    // Counted once the cell is certain; Give takes it off again.
    ++slot.m_page->slots;
    // A cell given back keeps its last picture: the new one gets the transparent margin a
    // texture of its own starts with.
    const SRect cell { std::int32_t(slot.m_x), std::int32_t(slot.m_y), std::int32_t(slot.m_x + cellWidth),
        std::int32_t(slot.m_y + cellHeight) };
    slot.m_page->texture->Fill(&cell, 0);
    return slot;
}

// Tries the last page first, then a matching shelf on any page of this device, then a new shelf,
// and finally a new page. Reusing shelves before opening new ones saves page height. `slot` is
// filled in only on success.
bool CSurfaceAtlas::FindCell(
    const plat::Device3D* device, std::uint32_t cellWidth, std::uint32_t cellHeight, lcSlot& slot)
{
    const auto place = [&slot](SPage& page, std::size_t shelf, std::uint32_t x) {
        slot.m_page = &page;
        slot.m_shelf = shelf;
        slot.m_x = x;
        slot.m_y = page.shelves[shelf].y;
        return true;
    };
    // A cell of a shelf of that size the page has already.
    const auto onShelf = [&](SPage& page) {
        for (std::size_t i = 0; i < page.shelves.size(); ++i) {
            SShelf& shelf = page.shelves[i];
            if (shelf.cellWidth != cellWidth || shelf.cellHeight != cellHeight) {
                continue;
            }
            // Returned cells go first, the latest one before the others, and the unused end of the
            // shelf is taken after that.
            if (!shelf.freeX.empty()) {
                const std::uint32_t x = shelf.freeX.back();
                shelf.freeX.pop_back();
                return place(page, i, x);
            }
            if (shelf.nextX + cellWidth <= page.texture->Width()) {
                shelf.nextX += cellWidth;
                return place(page, i, shelf.nextX - cellWidth);
            }
        }
        return false;
    };
    const auto onNewShelf = [&](SPage& page) {
        if (page.nextY + cellHeight > page.texture->Height()) {
            return false;
        }
        // The new shelf's next free x is already one cell in, because its first cell, at x 0, goes
        // to this caller.
        page.shelves.push_back({ cellWidth, cellHeight, page.nextY, cellWidth, {} });
        page.nextY += cellHeight;
        return place(page, page.shelves.size() - 1, 0);
    };
    // Surfaces drawn one after the other (a player's emblem and gauges, the next player's)
    // stay on the page the last slot went to while it has room: where they alternated between
    // two pages, each would cost a draw of its own.
    if (m_lastPage && m_lastPage->device == device && (onShelf(*m_lastPage) || onNewShelf(*m_lastPage))) {
        return true;
    }
    for (const std::unique_ptr<SPage>& page : m_pages) {
        if (page->device == device && onShelf(*page)) {
            return true;
        }
    }
    for (const std::unique_ptr<SPage>& page : m_pages) {
        if (page->device == device && onNewShelf(*page)) {
            return true;
        }
    }
    SPage* made = MakePage(*g_3dDevice.Device());
    return made && onNewShelf(*made);
}

CSurfaceAtlas::SPage* CSurfaceAtlas::MakePage(plat::Device3D& device)
{
    std::uint32_t width = kPageSide;
    std::uint32_t height = kPageSide;
    g_3dDevice.FitTextureSize(width, height);
    // A page has to hold the largest slot Take accepts, so a device that limits textures to less
    // gets no atlas page.
    if (width < std::uint32_t(kMaxSide) || height < std::uint32_t(kMaxSide)) {
        return nullptr;
    }
    std::unique_ptr<plat::DeviceTexture> texture = device.CreateTexture(width, height, plat::TexFormat::Argb1555, 1);
    if (!texture) {
        return nullptr;
    }
    auto page = std::make_unique<SPage>();
    page->texture = std::make_unique<CTexture>(std::move(texture));
    page->device = &device;
    m_pages.push_back(std::move(page));
    return m_pages.back().get();
}

void CSurfaceAtlas::Give(lcSlot& slot)
{
    SPage* page = slot.m_page;
    page->shelves[slot.m_shelf].freeX.push_back(slot.m_x);
    if (--page->slots == 0) {
        // The last-page pointer must be dropped before the page is erased, or the next search
        // would read a destroyed page.
        if (m_lastPage == page) {
            m_lastPage = nullptr;
        }
        std::erase_if(m_pages, [page](const std::unique_ptr<SPage>& held) { return held.get() == page; });
    }
}
