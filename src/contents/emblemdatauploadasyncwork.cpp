/*
 * Sends one guild emblem image to the web service as a form. SetRequest stores the request in the
 * work, Execute resolves the image file, builds the form and runs the transfer, and OnComplete
 * passes the result, the reply and the guild id to the emblem manager if it still exists.
 */
#include "contents/emblemdatauploadasyncwork.h"

#include "contents/curlmgr.h"
#include "contents/curlposthander.h"
#include "contents/emblemdatamgr.h"
#include "platform/fs.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t kUploadImageTypeChars = 3;

char UploadAsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

CEmblemDataUploadAsyncWork::CEmblemDataUploadAsyncWork()
    : CWebServiceAsyncWork(kPoolName, "contents\\emblem\\cemblemdatauploadasyncwork")
{
}

void CEmblemDataUploadAsyncWork::SetRequest(std::string url, std::uint32_t accountId, std::string authToken,
    std::string worldName, std::uint32_t guildId, std::string imagePath)
{
    BeginRequest(std::move(url), accountId, std::move(authToken), std::move(worldName));
    m_guildId = guildId;
    m_imagePath = std::move(imagePath);
}

std::string CEmblemDataUploadAsyncWork::ImageType(const std::string& imagePath)
{
    // Taking the smaller of length and three keeps the start offset from wrapping below zero:
    // "emblem\a.bmp" gives "BMP", "ab" gives "AB" and an empty name gives an empty type.
    std::string type = imagePath.substr(imagePath.size() - std::min(imagePath.size(), kUploadImageTypeChars));
    std::transform(type.begin(), type.end(), type.begin(), &UploadAsciiUpper);
    return type;
}

bool CEmblemDataUploadAsyncWork::Execute()
{
    const auto file = plat::ResolvePath(m_imagePath, plat::PathUse::Read);
    if (!file) {
        // The failure is recorded here because no transfer runs to set a result; OnComplete hands
        // it on.
        m_result.Set(__LINE__, "fail", false);
        return false;
    }
    CCURLPostHander post(m_url);
    post.AddField("AID", AccountIdText(), EFormPart::Contents);
    post.AddField("AuthToken", m_authToken, EFormPart::Contents);
    post.AddField("WorldName", WorldNameUtf8(), EFormPart::Contents);
    post.AddField("GDID", std::to_string(m_guildId), EFormPart::Contents);
    post.AddField("ImgType", CCURLMgr::AnsiToUtf8(ImageType(m_imagePath)), EFormPart::Contents);
    post.AddField("Img", file->string(), EFormPart::File);
    // Kept as it arrived: only its integer members are read, from the UTF-8 document.
    Transfer(post);
    return false;
}

void CEmblemDataUploadAsyncWork::OnComplete()
{
    if (g_EmblemDataMgr) {
        g_EmblemDataMgr->OnUploadResult(m_result, m_reply, m_guildId);
    }
}
