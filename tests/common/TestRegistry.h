// Lets one Qt Test executable hold many test classes: each test file registers its class with
// SB_REGISTER_TEST and the shared main runs them all (or those named by --only Name,Name).
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace sbtest {

struct Entry
{
    const char *name;
    std::function<std::unique_ptr<QObject>()> make;
};

inline std::vector<Entry> &Registry()
{
    static std::vector<Entry> entries;
    return entries;
}

struct Registrar
{
    Registrar(const char *name, std::function<std::unique_ptr<QObject>()> make)
    {
        Registry().push_back({name, std::move(make)});
    }
};

} // namespace sbtest

#define SB_REGISTER_TEST(Class)                                                                   \
    static const sbtest::Registrar sbRegistrar_##Class(                                           \
        #Class, [] { return std::unique_ptr<QObject>(new Class); })
