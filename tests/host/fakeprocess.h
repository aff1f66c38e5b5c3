/*
 * Stands in for the process-level platform interfaces without touching the system. A test sets
 * public fields to choose the answers, passes the fakes to the code under test, and afterwards
 * reads the arguments, counts or calls they noted. The console, apartment and runtime fakes write
 * to a CallLog given by the test, so sharing one log shows their order relative to each other.
 */
#pragma once
// Fake process-level platform layers, scripted by the tests.

#include "platform/processplatform.h"

#include <optional>
#include <string>
#include <vector>

namespace korvo::host::testing {

class FakeIdentity final : public PackageIdentity {
public:
    bool packaged = false;
    QString family;
    QString aumid;
    [[nodiscard]] bool HasPackageIdentity() override { return packaged; }
    [[nodiscard]] QString PackageFamilyName() override { return family; }
    [[nodiscard]] QString AppUserModelId() override { return aumid; }
};

class FakeElevation final : public Elevation {
public:
    bool elevated = false;
    [[nodiscard]] bool IsElevated() override { return elevated; }
};

// Records the order of the process-level calls.
struct CallLog {
    std::vector<std::string> calls;
};

class FakeConsole final : public ConsoleSetup {
public:
    explicit FakeConsole(CallLog &log) : m_log(log) {}
    void Attach() override { m_log.calls.push_back("console"); }

private:
    // Held by reference, so the log must outlive the fake.
    CallLog &m_log;
};

class FakeApartment final : public ComApartment {
public:
    explicit FakeApartment(CallLog &log) : m_log(log) {}
    void Enter() override { m_log.calls.push_back("enter apartment"); }
    void Leave() override { m_log.calls.push_back("leave apartment"); }

private:
    CallLog &m_log;
};

class FakeRuntime final : public AppRuntime {
public:
    explicit FakeRuntime(CallLog &log) : m_log(log) {}
    // Returned as it stands after the call is logged, so a test can script a failed start and
    // still see the attempt.
    HResult answer = kSOk;
    std::uint32_t majorMinor = 0;
    std::uint64_t minVersion = 0;
    std::uint32_t options = 0;
    HResult Initialize(std::uint32_t mm, const QString &, std::uint64_t min, std::uint32_t opts) override
    {
        m_log.calls.push_back("bootstrap");
        majorMinor = mm;
        minVersion = min;
        options = opts;
        return answer;
    }
    void Shutdown() override { m_log.calls.push_back("bootstrap shutdown"); }

private:
    CallLog &m_log;
};

class FakeActivation final : public ActivationSource {
public:
    ActivatedEventArgs args;
    // Checked before throwsOther, so it wins when both are set.
    std::optional<HResult> throwsCode;
    bool throwsOther = false;
    [[nodiscard]] ActivatedEventArgs GetActivatedEventArgs() override
    {
        if (throwsCode)
            throw PlatformError(*throwsCode, "no activation");
        if (throwsOther)
            throw 42;
        return args;
    }
};

class FakeTitleBar final : public TitleBarTheme {
public:
    int applied = 0;
    // The window is not touched, so a null pointer is fine here.
    void Apply(QWindow *) override { ++applied; }
};

} // namespace korvo::host::testing
