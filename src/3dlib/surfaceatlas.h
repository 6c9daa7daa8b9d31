#pragma once

#include "3dlib/surface.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CTexture;
namespace plat {
class Device3D;
}

// Shared textures for the pictures of small opaque window surfaces. The screen list joins
// quads into one draw only while they share a texture, so thousands of small windows with a
// texture each (the gauges and guild emblems over a crowd) cost thousands of draws a frame;
// placed side by side in a few shared pages they go as a few. A slot is a cell as large as the
// texture the picture would have had on its own (each side rounded up to a power of two),
// cleared to transparent when taken, so the texels around the picture are those of that
// texture and the screen shows the same pixels. Pages are 1024 x 1024 ARGB1555 textures of one
// level on the device current when they are made (smaller where the device cannot make them so
// large), cut into rows of cells of one size; a slot goes to the page of the slot taken before
// it while that page has room, a page is made when no page of the device has room, and a page
// is deleted with its last slot. Main thread only.
class CSurfaceAtlas {
    struct SPage;

public:
    // The largest picture side that takes a slot; larger pictures keep textures of their own.
    static constexpr int kMaxSide = 64;
    static constexpr std::uint32_t kPageSide = 1024;

    // A cell of a page, given back when the slot goes or is assigned another. Empty when made
    // by default or refused.
    class lcSlot {
    public:
        lcSlot() = default;
        ~lcSlot();
        lcSlot(lcSlot&& other) noexcept;
        lcSlot& operator=(lcSlot&& other) noexcept;
        lcSlot(const lcSlot&) = delete;
        lcSlot& operator=(const lcSlot&) = delete;

        explicit operator bool() const { return m_page != nullptr; }
        // Puts the picture, width x height pixels 0xAARRGGBB without padding, into the cell;
        // false for an empty slot.
        bool Update(const std::uint32_t* pixels);
        // Queues the top-left width x height pixels of the picture at (x, y) in the screen
        // list, with `argb` as the diffuse colour, cut to the part of the picture that is not
        // wholly transparent (nothing when there is none, as the screen list leaves out the
        // transparent texels of a texture of its own); nothing for an empty slot.
        void Draw(int x, int y, int width, int height, std::uint32_t argb) const;

        // The page and the cell's top-left texel in it (null and 0 for an empty slot).
        CTexture* Page() const;
        std::uint32_t X() const { return m_x; }
        std::uint32_t Y() const { return m_y; }

    private:
        friend class CSurfaceAtlas;
        void Release();

        CSurfaceAtlas* m_atlas = nullptr;
        SPage* m_page = nullptr;
        std::size_t m_shelf = 0;
        std::uint32_t m_x = 0;
        std::uint32_t m_y = 0;
        int m_width = 0;
        int m_height = 0;
        // The part of the picture outside which every texel is transparent.
        SRect m_visible {};
    };

    CSurfaceAtlas();
    ~CSurfaceAtlas();
    CSurfaceAtlas(const CSurfaceAtlas&) = delete;
    CSurfaceAtlas& operator=(const CSurfaceAtlas&) = delete;

    // The process's atlas, made on first use and never freed: surfaces held by objects with
    // static storage may give their slots back after it would have gone.
    static CSurfaceAtlas& Instance();

    // A slot for a width x height picture on g_3dDevice's current device; empty for a side
    // outside 1..kMaxSide, without a device, or when no page can be made.
    lcSlot Take(int width, int height);
    std::size_t PageCount() const { return m_pages.size(); }

private:
    // A row of cells of one size across a page: cells left of `nextX` were handed out, those
    // given back are listed in `freeX`.
    struct SShelf {
        std::uint32_t cellWidth = 0;
        std::uint32_t cellHeight = 0;
        std::uint32_t y = 0;
        std::uint32_t nextX = 0;
        std::vector<std::uint32_t> freeX;
    };
    struct SPage {
        std::unique_ptr<CTexture> texture;
        const plat::Device3D* device = nullptr;
        std::vector<SShelf> shelves;
        std::uint32_t nextY = 0;
        std::size_t slots = 0;
    };

    // A cell of that size on a page of `device` that has room, making a shelf or a page where
    // needed; false when none can be had.
    bool FindCell(const plat::Device3D* device, std::uint32_t cellWidth, std::uint32_t cellHeight, lcSlot& slot);
    SPage* MakePage(plat::Device3D& device);
    void Give(lcSlot& slot);

    std::vector<std::unique_ptr<SPage>> m_pages;
    // The page of the slot taken last; null once that page is gone.
    SPage* m_lastPage = nullptr;
};
