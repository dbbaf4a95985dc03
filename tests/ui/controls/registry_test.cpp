// Every registered class is built from its element name in a layout and answers as that element; a
// name that is not registered is left to the kit. Rows added to the table later are covered as well.
#include <gtest/gtest.h>

#include <skinkit/builder.h>
#include <skinkit/container.h>
#include <skinkit/paint_manager.h>

#include <string>

#include "keymap/ControlRegistry.h"

namespace {

std::wstring ElementName(const std::wstring& className) {
    return className.substr(1, className.size() - 3);
}

class Registry : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCustomControls(); }
    DuiLib::CPaintManagerUI pm;

    DuiLib::CControlUI* Build(const std::wstring& element) {
        const std::wstring xml = L"<VerticalLayout><" + element + L" name=\"probe\"/></VerticalLayout>";
        DuiLib::CDialogBuilder builder;
        return builder.Create(xml.c_str(), nullptr, nullptr, &pm);
    }
};

TEST_F(Registry, ClassNamesAreCPlusElementPlusUI) {
    for (const CustomControlClass& c : CustomControlClasses()) {
        const std::wstring name = c.className;
        ASSERT_GT(name.size(), 3u) << name;
        EXPECT_EQ(name.front(), L'C') << name;
        EXPECT_EQ(name.substr(name.size() - 2), L"UI") << name;
        EXPECT_NE(c.create, nullptr) << name;
    }
}

TEST_F(Registry, EachElementNameBuildsItsClass) {
    for (const CustomControlClass& c : CustomControlClasses()) {
        const std::wstring element = ElementName(c.className);
        DuiLib::CControlUI* root = Build(element);
        ASSERT_NE(root, nullptr) << element;
        auto* layout = dynamic_cast<DuiLib::CContainerUI*>(root);
        ASSERT_NE(layout, nullptr);
        ASSERT_EQ(layout->GetCount(), 1) << element << " was not built";
        DuiLib::CControlUI* control = layout->GetItemAt(0);
        EXPECT_EQ(std::wstring(control->GetClass()), element + L"UI");
        EXPECT_EQ(control->GetInterface(element.c_str()), control) << element;
        delete root;
    }
}

TEST_F(Registry, EachFactoryMakesANewObject) {
    for (const CustomControlClass& c : CustomControlClasses()) {
        DuiLib::CControlUI* first = c.create();
        DuiLib::CControlUI* second = c.create();
        ASSERT_NE(first, nullptr) << std::wstring(c.className);
        EXPECT_NE(first, second);
        delete first;
        delete second;
    }
}

TEST_F(Registry, AnElementWhoseClassIsNotRegisteredIsLeftOut) {
    DuiLib::CControlUI* root = Build(L"NoSuchCustomElement");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(dynamic_cast<DuiLib::CContainerUI*>(root)->GetCount(), 0);
    delete root;
}

} // namespace
