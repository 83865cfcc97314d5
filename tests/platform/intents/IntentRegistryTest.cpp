// The intent registry: declarations listed in order, intents run as the shortcuts app runs them
// (parameters set, the application brought forward), refusals of unknown names, the system
// version gate, and shortcut phrases.
#include "platform/intents/IntentRegistry.h"

#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/Application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace intent_registry_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An intent that notes what it saw when it ran: its parameter and the application's state.
struct RunLog {
    // Held through a shared_ptr because the registry makes intents of its own through factories;
    // they all write to the one log the test reads.
    std::vector<std::string> runs;
};

class NotingIntent : public intents::AppIntent {
public:
    NotingIntent(std::shared_ptr<RunLog> log, std::string name, bool opensApp)
        : log_(std::move(log)), name_(std::move(name)), opensApp_(opensApp) {}

    intents::BoolParameter flag{"Flag", std::string("A flag."), false};

    std::string title() const override { return name_; }
    bool openAppWhenRun() const override { return opensApp_; }
    // The pointer leads to this object's own member, so it is good only while the intent lives.
    // The key is the lower-case "flag", while the parameter's title is "Flag"; the refusal test
    // relies on that difference.
    Parameters parameters() override { return {{"flag", &flag}}; }
    void perform(Completion completion) override {
        const auto application = ui::Application::shared();
        // One entry reads like "First flag=on state=active". The " unlaunched" ending appears when
        // the intent runs before the application has been launched, so an exact match on the entry
        // also checks that order.
        log_->runs.push_back(name_ + " flag=" + (flag.value().value_or(false) ? "on" : "off") +
                             " state=" + ui::applicationStateName(application->applicationState()) +
                             (application->isLaunched() ? "" : " unlaunched"));
        // Completes before perform() returns, with a fixed 7 the tests can recognise in their
        // results.
        completion(intents::IntentResult{foundation::Value(7), std::nullopt});
    }

private:
    std::shared_ptr<RunLog> log_;
    std::string name_;
    bool opensApp_;
};

class TwoShortcuts : public intents::AppShortcutsProvider {
public:
    explicit TwoShortcuts(std::shared_ptr<RunLog> log) : log_(std::move(log)) {}
    std::vector<intents::AppShortcut> appShortcuts() const override {
        // The provider builds its own intents rather than asking the registry for the declared
        // ones, so redeclaring "FirstIntent" does not change the shortcut.
        intents::AppShortcut first{std::make_shared<NotingIntent>(log_, "First", true),
                                   {intents::AppShortcutPhrase().text("Run first on ").applicationName()},
                                   "First",
                                   "1.circle"};
        intents::AppShortcut second{std::make_shared<NotingIntent>(log_, "Second", false),
                                    {intents::AppShortcutPhrase().applicationName().text(", second")},
                                    "Second",
                                    "2.circle"};
        return {first, second};
    }

private:
    std::shared_ptr<RunLog> log_;
};

class IntentRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The profile, the application and the registry are shared by the whole process, so they
        // are reset before and after each test; otherwise declarations or a launched application
        // would carry over into the next one.
        device::DeviceProfile::resetCurrent();
        ui::Application::resetShared();
        registry().reset();
    }
    void TearDown() override {
        registry().reset();
        ui::Application::resetShared();
        device::DeviceProfile::resetCurrent();
    }

    static intents::IntentRegistry& registry() { return intents::IntentRegistry::shared(); }

    // A failed ASSERT here leaves this helper but not the test that called it, which then goes on
    // with fewer declarations.
    void declareBoth() {
        // Copies the shared_ptr instead of capturing `this`, so the factory the registry keeps
        // does not depend on the fixture object.
        ASSERT_TRUE(registry().declareIntent("FirstIntent", [log = log] {
            return std::make_shared<NotingIntent>(log, "First", true);
        }));
        ASSERT_TRUE(registry().declareIntent("SecondIntent", [log = log] {
            return std::make_shared<NotingIntent>(log, "Second", false);
        }));
        ASSERT_TRUE(registry().declareShortcutsProvider(std::make_shared<TwoShortcuts>(log)));
    }

    std::shared_ptr<RunLog> log = std::make_shared<RunLog>();
};

TEST_F(IntentRegistryTest, DeclarationsAreListedInOrderAndARedeclarationKeepsItsPlace) {
    declareBoth();
    ASSERT_TRUE(registry().declareIntent("FirstIntent", [log = log] {
        return std::make_shared<NotingIntent>(log, "First again", true);
    }));
    EXPECT_THAT(registry().intentTypeNames(), ElementsAre("FirstIntent", "SecondIntent"));
    EXPECT_EQ(registry().makeIntent("FirstIntent")->title(), "First again");
    // Both temporaries live until the comparison ends, so different addresses prove that each call
    // makes a new intent.
    EXPECT_NE(registry().makeIntent("SecondIntent"), registry().makeIntent("SecondIntent"));
    EXPECT_EQ(registry().makeIntent("ThirdIntent"), nullptr);

    const auto shortcuts = registry().appShortcuts();
    ASSERT_EQ(shortcuts.size(), 2u);
    EXPECT_EQ(shortcuts[0].intent->title(), "First");
    EXPECT_EQ(shortcuts[1].systemImageName, "2.circle");
}

TEST_F(IntentRegistryTest, PerformSetsParametersBringsTheApplicationForwardWhenAskedAndCompletes) {
    declareBoth();
    const auto application = ui::Application::shared();
    application->launch();
    // Background is the state that tells the two intents apart: one must leave it alone, the other
    // must turn it into active.
    application->setState(ui::ApplicationState::background);

    std::vector<std::optional<std::int64_t>> results;
    const auto note = [&](const intents::IntentResult& result) {
        results.push_back(result.value ? result.value->intValue() : std::nullopt);
    };
    // The intent that does not open the application goes first. After "FirstIntent" the state
    // would already be active, and the run could no longer show that "SecondIntent" leaves it in
    // the background.
    ASSERT_TRUE(registry().perform("SecondIntent", {}, note));
    ASSERT_TRUE(registry().perform("FirstIntent", {{"flag", true}}, note));
    EXPECT_THAT(log->runs, ElementsAre("Second flag=off state=background", "First flag=on state=active"));
    EXPECT_THAT(results, ElementsAre(7, 7));
}

TEST_F(IntentRegistryTest, AnIntentThatOpensTheApplicationLaunchesItWhenItIsNotRunning) {
    declareBoth();
    // SetUp left the application unlaunched, and the log entry has no " unlaunched" ending, so the
    // launch came before the intent ran. The completion is left empty here, which perform() has to
    // accept.
    ASSERT_TRUE(registry().perform("FirstIntent", {}, {}));
    EXPECT_THAT(log->runs, ElementsAre("First flag=off state=active"));
    EXPECT_TRUE(ui::Application::shared()->isLaunched());
}

TEST_F(IntentRegistryTest, UnknownIntentsAndParametersAreRefusedAndNothingRuns) {
    declareBoth();
    struct Case {
        const char* type;
        const char* parameter;
        const char* error;
    };
    // Names are matched with case: "firstintent" is not "FirstIntent", and "Flag" is the
    // parameter's title, not its key "flag". A null parameter means the intent is performed
    // without values.
    for (const Case& c : {Case{"ThirdIntent", nullptr, "no app intent named \"ThirdIntent\""},
                          Case{"firstintent", nullptr, "no app intent named \"firstintent\""},
                          Case{"FirstIntent", "Flag", "FirstIntent has no parameter \"Flag\""}}) {
        SCOPED_TRACE(c.type);
        std::vector<std::pair<std::string, bool>> values;
        if (c.parameter) values.emplace_back(c.parameter, true);
        bool completed = false;
        const auto performed = registry().perform(c.type, values, [&](const intents::IntentResult&) { completed = true; });
        ASSERT_FALSE(performed);
        EXPECT_EQ(performed.error(), c.error);
        EXPECT_FALSE(completed);
    }
    EXPECT_THAT(log->runs, IsEmpty());
    // "FirstIntent" asks to open the application, yet its bad parameter left it unlaunched: values
    // are checked before the application is brought forward.
    EXPECT_FALSE(ui::Application::shared()->isLaunched());
}

TEST_F(IntentRegistryTest, ASystemWithoutAppIntentsTakesNoDeclarations) {
    // Works on a copy, so the version can be lowered without changing the loaded profile.
    auto old = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched"));
    old->systemVersion = device::SystemVersion(15, 7);
    // The old profile must be current before anything is declared, since the declarations
    // themselves are what should be refused. TearDown puts the usual profile back.
    device::DeviceProfile::setCurrent(old);
    EXPECT_FALSE(intents::IntentRegistry::isAvailable());
    EXPECT_FALSE(registry().declareIntent("FirstIntent", [log = log] {
        return std::make_shared<NotingIntent>(log, "First", true);
    }));
    EXPECT_FALSE(registry().declareShortcutsProvider(std::make_shared<TwoShortcuts>(log)));
    EXPECT_THAT(registry().intentTypeNames(), IsEmpty());
    EXPECT_THAT(registry().appShortcuts(), IsEmpty());
}

TEST(AppShortcutPhrase, TheApplicationNameTokenStandsWhereItWasPut) {
    const auto trailing = intents::AppShortcutPhrase().text("Run first on ").applicationName();
    const auto leading = intents::AppShortcutPhrase().applicationName().text(", second");
    // The template keeps a placeholder where the name was put; spoken() fills it with the given
    // name, or with the application's own when none is given.
    EXPECT_EQ(trailing.templateText(), "Run first on ${applicationName}");
    EXPECT_EQ(trailing.spoken("Lumen"), "Run first on Lumen");
    EXPECT_EQ(trailing.spoken(), "Run first on Orvela");
    EXPECT_EQ(leading.spoken("Lumen"), "Lumen, second");
}

}  // namespace
}  // namespace intent_registry_tests
