// The settings under HKEY_CURRENT_USER\Software\Vestrelle are typed by hand in the
// registry editor: neither the case of a word nor the blanks around it may change what
// it says. The test writes the value in the registry it runs with (under Wine, the test
// prefix's) and puts back what it found.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user_settings.h"

namespace {

const char kKey[] = "Software\\Vestrelle";
const char kName[] = "Monitors";

// The value (and the key) as the test found them, put back when it ends.
class SavedSetting {
public:
    SavedSetting() {
        HKEY key = nullptr;
        keyExisted_ = RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
        if (key) RegCloseKey(key);
        DWORD size = 0;
        if (RegGetValueA(HKEY_CURRENT_USER, kKey, kName, RRF_RT_ANY | RRF_NOEXPAND, &type_, nullptr, &size) !=
            ERROR_SUCCESS)
            return;
        bytes_.resize(size);
        valueExisted_ = RegGetValueA(HKEY_CURRENT_USER, kKey, kName, RRF_RT_ANY | RRF_NOEXPAND, &type_,
                                     bytes_.data(), &size) == ERROR_SUCCESS;
        bytes_.resize(size);
    }
    ~SavedSetting() {
        if (valueExisted_)
            RegSetKeyValueA(HKEY_CURRENT_USER, kKey, kName, type_, bytes_.data(), static_cast<DWORD>(bytes_.size()));
        else
            RegDeleteKeyValueA(HKEY_CURRENT_USER, kKey, kName);
        if (!keyExisted_) RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
    }
    SavedSetting(const SavedSetting&) = delete;
    SavedSetting& operator=(const SavedSetting&) = delete;

private:
    bool keyExisted_ = false;
    bool valueExisted_ = false;
    DWORD type_ = REG_NONE;
    std::vector<unsigned char> bytes_;
};

bool writeString(const std::string& text) {
    return RegSetKeyValueA(HKEY_CURRENT_USER, kKey, kName, REG_SZ, text.c_str(),
                           static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

TEST(UserSettings, ReadAsAWordWhateverItsCaseAndBlanks) {
    SavedSetting saved;
    struct Case {
        const char* stored;
        const char* read;
    };
    const Case cases[] = {
        {"primary", "primary"},   {"PRIMARY", "primary"},     {"Primary", "primary"},
        {" primary ", "primary"}, {"\tPrimary \r\n", "primary"}, {"  pRiMaRy", "primary"},
        {"all", "all"},           {" ALL\t", "all"},          {"pri mary", "pri mary"},
        {"primary2", "primary2"}, {"", ""},                   {"   ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + testing::PrintToString(std::string(c.stored)));
        ASSERT_TRUE(writeString(c.stored));
        EXPECT_EQ(platform::readUserSetting(kName), c.read);
    }
}

// What is no string of ours reads as no setting at all.
TEST(UserSettings, NotSetOrNoStringIsEmpty) {
    SavedSetting saved;
    RegDeleteKeyValueA(HKEY_CURRENT_USER, kKey, kName);
    EXPECT_EQ(platform::readUserSetting(kName), "");
    const DWORD one = 1;
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, kKey, kName, REG_DWORD, &one, sizeof one), ERROR_SUCCESS);
    EXPECT_EQ(platform::readUserSetting(kName), "");
}

}  // namespace
