#pragma once
// A part a test binary plays as the child process of one of its own tests
// (say a designer that the test kills in the middle of its work). The test
// starts its own binary with BRV_TEST_CHILD_ROLE naming the part; main()
// then plays that part instead of running the tests.
//
//   const bool registered = registerChildRole("editor", [] { ... });
//   env.insert(kChildRoleVariable, "editor"); child.start(applicationFilePath(), {});

#include <functional>
#include <string>

namespace brv::test {

inline constexpr const char* kChildRoleVariable = "BRV_TEST_CHILD_ROLE";

// Registers a part under a name (at static initialisation); returns true.
bool registerChildRole(const std::string& name, std::function<void()> role);
// Plays the part named by BRV_TEST_CHILD_ROLE. Returns false when the
// variable is not set; an unknown name fails the run.
bool playChildRole(int& exitCode);

}  // namespace brv::test
