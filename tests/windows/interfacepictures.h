#pragma once

#include "resource/bitmapres.h"
#include "resource/errorbox.h"
#include "resource/resmgr.h"
#include "support/bmpwriter.h"
#include "support/jpegwriter.h"
#include "support/tempinstallroot.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Interface pictures on the disk of a temporary install root, loaded through the process's
// resource manager and unloaded at the end.
class InterfacePictures {
public:
    InterfacePictures()
    {
        SetErrorBox([](const std::string&) {});
        InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
        InstanceCResMgr().RegisterType("jpg", "texture\\", PrototypeOf<CBitmapRes>());
    }
    ~InterfacePictures()
    {
        InstanceCResMgr().UnloadAll();
        SetErrorBox(nullptr);
    }
    // `name` below the interface folder ("btn_ok.bmp", "basic_interface/0-a.bmp"), all 0x406080
    // or of the given pixels, row by row.
    void Write(const std::string& name, int width, int height) const
    {
        Write(name, width, height, std::vector<std::uint32_t>(std::size_t(width * height), 0x406080));
    }
    void Write(const std::string& name, int width, int height, const std::vector<std::uint32_t>& pixels) const
    {
        const std::vector<std::uint8_t> bytes
            = name.ends_with(".jpg") ? WriteJpeg444(width, height, pixels) : WriteBmp24(width, height, pixels);
        root.WriteFile(
            std::filesystem::path(u8"data/texture/유저인터페이스/") / name, std::string(bytes.begin(), bytes.end()));
    }

    TempInstallRoot root;
};
