#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>
#include <string_view>

class UICheckBox;
class UIComboBoxDef2Wnd;
class UIEditCtrl_Custom;

// The login window (id 3): account name, password, account kind, "remember the name", the
// sign-up page and the exit question. The grey texts "ID" and "PASSWORD" are real edit
// contents while their placeholder flags are set; a field that shows its placeholder counts
// as empty, so the word "PASSWORD" is never handed over as a password. Only the account name
// is kept in the registry (client key: "ID", "CHECKSAVE", "BITWISE"); the password is wiped
// from the edit after the hand-over and when the window goes.
//
// Made by the window manager's factory for the login mode; main thread only.
class UILoginWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 3;
    static constexpr int kOpeningButton = 268;
    static constexpr int kSignUpButton = 250;
    static constexpr int kLoginButton = 169;
    static constexpr int kExitButton = 204;
    static constexpr int kSaveNameCheck = 196;
    static constexpr int kQuitButton = 168;
    static constexpr int kChannelCop0Button = 342;
    static constexpr int kChannelCop2Button = 343;
    // Texts longer than this are cut when saved and when read back.
    static constexpr std::size_t kMaxSavedNameBytes = 50;
    static constexpr int kMaxTyped = 24;
    static constexpr std::size_t kMinNameBytes = 4;
    static constexpr std::size_t kMinPasswordBytes = 6;
    static constexpr std::uint32_t kPlaceholderColor = 0x9C9C9C;

    void OnCreate(int width, int height) override;
    // Wipes the password.
    void OnDestroy() override;
    // The placeholders follow the focus, every frame.
    void OnProcess() override;
    // Only the children show: the surface is the colour key.
    void OnDraw() override;
    // The login window cannot be dragged.
    void OnMouseMove(int /*x*/, int /*y*/) override { }
    void StoreInfo() override { SaveLogin(); }
    // 6 buttons (168, 169, 196, 204, 250, 342, 343), 39 the account kind (from the account-kind
    // box only), 88 nothing; 0 for those, others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Registry: read the saved name and flag / write them. A missing key empties both edits;
    // a key that cannot be written is left alone.
    void LoadSavedLogin();
    void SaveLogin();

    UIEditCtrl_Custom* NameEdit() const { return m_nameEdit; }
    UIEditCtrl_Custom* PasswordEdit() const { return m_passwordEdit; }
    UICheckBox* SaveNameCheck() const { return m_saveCheck; }
    UIComboBoxDef2Wnd* AccountKindBox() const { return m_kindBox; }
    const char* GetAccountKind() const { return m_accountKind; }
    bool IsSaveName() const { return m_saveName != 0; }
    bool IsNamePlaceholder() const { return m_namePlaceholder != 0; }
    bool IsPasswordPlaceholder() const { return m_passwordPlaceholder != 0; }

private:
    void Login();
    void SignUp();
    void AskExit();
    void OpenPage(const std::string& url);
    // The typed name and password; a field showing its placeholder is empty.
    std::string TypedName();
    std::string TypedPassword();
    void ProcessNamePlaceholder(bool focused);
    void ProcessPasswordPlaceholder(bool focused);
    void WipePassword();

    UIEditCtrl_Custom* m_nameEdit = nullptr; // children
    UIEditCtrl_Custom* m_passwordEdit = nullptr;
    UICheckBox* m_saveCheck = nullptr;
    UIComboBoxDef2Wnd* m_kindBox = nullptr;
    std::uint8_t m_namePlaceholder = 0;
    std::uint8_t m_passwordPlaceholder = 1;
    int m_saveName = 0;
    const char* m_accountKind = "G000";
};
