#pragma once

#include "contents/webserviceasyncwork.h"

#include <cstdint>
#include <string>

// The upload of a guild's new emblem image to the web service: a multipart form of the
// account, its token, the world, the guild, the image type and the image file. Made by the
// "Emblem_Upload" pool; filled and posted on the main thread, executed once on a worker,
// completed on the main thread, where it hands the reply to the emblem manager.
class CEmblemDataUploadAsyncWork final : public CWebServiceAsyncWork {
public:
    static constexpr const char* kPoolName = "Emblem_Upload";

    CEmblemDataUploadAsyncWork();

    // `imagePath` is the name the guild page gives ("emblem\<file>", below the install root);
    // texts in the install's ANSI code page; the token is secret and goes only into the form.
    void SetRequest(std::string url, std::uint32_t accountId, std::string authToken, std::string worldName,
        std::uint32_t guildId, std::string imagePath);
    // Fields "AID", "AuthToken", "WorldName", "GDID", "ImgType" (the name's last three
    // characters in upper case) and "Img" (the file, under its own name), in this order. A
    // file that cannot be found fails the work without a transfer.
    bool Execute() override;
    void OnComplete() override;

    // The upper-cased (ASCII only) last three characters of an image name: its type.
    static std::string ImageType(const std::string& imagePath);

private:
    std::uint32_t m_guildId = 0;
    std::string m_imagePath;
};
