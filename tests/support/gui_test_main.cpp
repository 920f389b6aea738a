// Runs the window and end-to-end tests inside one QApplication on the
// offscreen platform (unless the environment names another), with every
// scripted prompter checked for answers its flow never asked for. Started
// with BRV_TEST_CHILD_ROLE, the binary plays that child part instead.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <gtest/gtest.h>

#include "support/child_role.h"
#include "support/scripted_dialogs.h"

namespace brv::test {
namespace {

std::map<std::string, std::function<void()>>& roles()
{
    static std::map<std::string, std::function<void()>> r;
    return r;
}

}  // namespace

bool registerChildRole(const std::string& name, std::function<void()> role)
{
    roles()[name] = std::move(role);
    return true;
}

bool playChildRole(int& exitCode)
{
    const char* name = std::getenv(kChildRoleVariable);
    if (name == nullptr || *name == '\0') {
        return false;
    }
    const auto role = roles().find(name);
    if (role == roles().end()) {
        std::fprintf(stderr, "no child part called %s\n", name);
        exitCode = 2;
        return true;
    }
    role->second();
    // The part's assertions report outside of any test.
    exitCode = ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed() ? 1 : 0;
    return true;
}

}  // namespace brv::test

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    brv::test::failOnUnusedAnswers();
    if (int code = 0; brv::test::playChildRole(code)) {
        return code;
    }
    return RUN_ALL_TESTS();
}
