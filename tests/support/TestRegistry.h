// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

// Test classes register themselves so one executable per library can run one class per CTest
// entry (in parallel) or all of them.
using TestFactory = std::function<std::unique_ptr<QObject>()>;

inline std::map<std::string, TestFactory> &TestRegistry()
{
    static std::map<std::string, TestFactory> registry;
    return registry;
}

struct TestRegistration {
    TestRegistration(const char *name, TestFactory factory)
    {
        TestRegistry().emplace(name, std::move(factory));
    }
};

#define REGISTER_TEST(Class) \
    static const TestRegistration registration_##Class(#Class, [] { return std::make_unique<Class>(); });
