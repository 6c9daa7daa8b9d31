// The drop-down windows pass a chosen row to their owner control, found by serial number.
#include "ui/manager/uicomboboxwnd.h"
#include "ui/uihost.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Notes the message and its first value, which is all a choice consists of here, and answers 0.
class ComboOwnerProbe : public UIWindow {
public:
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        heard.push_back({ message, int(value1) });
        return 0;
    }
    std::vector<std::pair<int, int>> heard;
};

// Finds the one owner it is told about by serial, as the window manager finds controls.
class ComboPopupHost final : public UIHost {
public:
    // Puts itself in place as the UI host and takes itself out on destruction, so it has to
    // outlive the windows that look up owners through it.
    ComboPopupHost() { SetUIHost(this); }
    ~ComboPopupHost() override { SetUIHost(nullptr); }
    // Null stands for an owner that no longer exists, which is how a popup finds out.
    UIWindow* FindWindowBySerial(std::uint32_t serial) override
    {
        return owner && owner->GetSerial() == serial ? owner : nullptr;
    }
    UIWindow* owner = nullptr;
};

// The same checks for both drop-down classes, which share the interface used here.
template <class Host> void ExpectChoicesReachTheOwner()
{
    ComboPopupHost host;
    auto owner = std::make_unique<ComboOwnerProbe>();
    host.owner = owner.get();
    auto popup = std::make_unique<Host>();
    popup->Create(40, 30);
    popup->SendMsg(nullptr, 31, reinterpret_cast<std::intptr_t>("row"), 0, 0, 0);
    EXPECT_EQ(popup->GetList()->GetItemCount(), 1) << "other messages go to the list";

    // Message 39 is the chosen row, value1 its index.
    popup->SendMsg(nullptr, 39, 2, 0, 0, 0);
    popup->SetOwner(nullptr);
    EXPECT_TRUE(owner->heard.empty()) << "no owner: the list takes the choice";
    popup->SetOwner(owner.get());
    popup->SetOwner(nullptr);
    EXPECT_TRUE(popup->IsOwnedBy(owner.get())) << "a null owner leaves the owner";
    popup->SendMsg(nullptr, 39, 3, 0, 0, 0);
    EXPECT_EQ(owner->heard, (std::vector<std::pair<int, int>> { { 39, 3 } }));

    // The host forgets the owner before it is destroyed, so looking up its serial finds nothing.
    // The choice of row 4 must then not reach the freed window.
    host.owner = nullptr;
    owner.reset();
    popup->SendMsg(nullptr, 39, 4, 0, 0, 0);
    popup->Resize(50, 60);
    EXPECT_EQ(popup->GetList()->GetWidth(), 50);
    EXPECT_EQ(popup->GetList()->GetHeight(), 60);
}

} // namespace

TEST(UIComboBoxWnd, ChoicesReachTheOwnerWhileItExists)
{
    ExpectChoicesReachTheOwner<UIComboBoxWnd>();
    ExpectChoicesReachTheOwner<UIComboBoxIDWnd>();
}
