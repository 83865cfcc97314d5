// The settings rows' arrow (its shapes, the turn between closed and open, the nudge) and the
// copyright field's look and its return key.
#include "settings/SettingsArrowView.h"
#include "settings/SettingsStoryboard.h"
#include "settings/SettingsTextFieldCell.h"
#include "settings/SettingsSwitchCell.h"
#include "common/SettingsKey.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Screen.h"
#include <fstream>
#include <iterator>
#include "settings/SettingsSwitchButton.h"
#include "settings/SettingsSwitchButtonDelegate.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Window.h"
#include "tests/support/Succeeded.h"

#include <filesystem>
#include <string>

#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace settings_cells_tests {
namespace {

// What a person feels: the impacts and selections played (the generator's preparation left out).
std::vector<std::string> felt(const ui::FeedbackLog& log) {
    std::vector<std::string> out;
    for (const auto& event : log.events())
        if (event.kind != ui::FeedbackEvent::Kind::prepare) out.push_back(event.description());
    return out;
}

using Points = std::vector<gfx::Point>;

// The points a path runs through, in order (its close left out).
Points pointsOf(const gfx::Path& path) {
    Points out;
    for (const auto& element : path.elements())
        if (element.type != gfx::PathElementType::closeSubpath) out.push_back(element.points[0]);
    return out;
}

// An arrow through P1, the tip P2 and P3, run there and back.
Points arrow(gfx::Point p1, gfx::Point p2, gfx::Point p3) { return {p1, p2, p3, p2, p1}; }

const Points kUp = arrow({9, 19}, {16, 13}, {23, 19});
const Points kDown = arrow({9, 13}, {16, 19}, {23, 13});
const Points kRight = arrow({13, 9}, {19, 16}, {13, 23});
const Points kFlat = arrow({7, 16}, {16, 16}, {25, 16});
const Points kUpOvershoot = arrow({10, 20}, {16, 13}, {22, 20});
const Points kDownOvershoot = arrow({10, 12}, {16, 19}, {22, 12});
const Points kRightNudged = arrow({14, 8}, {18, 16}, {14, 24});

Points pointsOf(const layers::AnimationValue& value) {
    const auto path = value.pathValue();
    return path ? pointsOf(*path) : Points{};
}

TEST(SettingsCellsTest, TheArrowTakesEachDirectionAtOnceAndIgnoresOthers) {
    SettingsArrowView arrow;
    const auto& shape = *arrow.arrowShape();
    EXPECT_EQ(shape.strokeEnd(), 0.5);
    EXPECT_EQ(shape.lineWidth(), 1.5);
    EXPECT_EQ(shape.lineCap(), gfx::LineCap::round);
    EXPECT_EQ(shape.lineJoin(), gfx::LineJoin::round);
    const std::pair<unsigned, Points> directions[] = {{1, kUp}, {2, kDown}, {8, kRight}};
    for (const auto& [direction, points] : directions) {
        arrow.setArrowShape(direction);
        EXPECT_EQ(pointsOf(shape.path()), points) << direction;
        EXPECT_TRUE(shape.animationKeys().empty());
    }
    // Left (4) and 0 leave the arrow as it was.
    for (const unsigned other : {4u, 0u, 3u}) {
        arrow.setArrowShape(other);
        EXPECT_EQ(pointsOf(shape.path()), kRight) << other;
    }
    arrow.setFrame({0, 0, 32, 32});
    arrow.layoutIfNeeded();
    EXPECT_EQ(shape.frame(), (gfx::Rect{0, 0, 32, 32}));
}

// The turn runs from the opposite arrow through the flat line and an overshoot, whatever the arrow
// showed, and asks for the high frame rates on systems that offer them.
TEST(SettingsCellsTest, TheArrowTurnsThroughFlatAndOvershoot) {
    struct Case {
        int system;
        bool open;
        Points start, overshoot, end;
    };
    const Case cases[] = {
        {17, true, kDown, kUpOvershoot, kUp},
        {17, false, kUp, kDownOvershoot, kDown},
        {14, true, kDown, kUpOvershoot, kUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.system) + (c.open ? " open" : " close"));
        auto profile = *device::DeviceProfile::load("phone-notched");
        profile.systemVersion = device::SystemVersion(c.system);
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(profile));
        SettingsArrowView arrow;
        // Already at the end shape: the turn still starts from the opposite arrow.
        arrow.setArrowShape(c.open ? 1 : 2);
        arrow.animateArrowToOpen(c.open);
        const auto& shape = *arrow.arrowShape();
        EXPECT_EQ(pointsOf(shape.path()), c.end);
        const auto group = std::dynamic_pointer_cast<const layers::AnimationGroup>(shape.animationForKey("path"));
        ASSERT_TRUE(group);
        EXPECT_DOUBLE_EQ(group->duration, 0.45);
        EXPECT_EQ(group->fillMode, layers::FillMode::forwards);
        EXPECT_FALSE(group->isRemovedOnCompletion);
        const layers::FrameRateRange high{80, 120, 120};
        const auto expectedRange = c.system >= 15 ? high : layers::FrameRateRange{};
        EXPECT_EQ(group->preferredFrameRateRange, expectedRange);
        ASSERT_EQ(group->animations.size(), 3u);
        struct Step {
            double begin, duration;
            layers::MediaTimingFunction timing;
            Points from, to;
        };
        const Step steps[] = {
            {0, 0.1, layers::MediaTimingFunction::easeIn(), c.start, kFlat},
            {0.1, 0.15, layers::MediaTimingFunction::easeOut(), kFlat, c.overshoot},
            {0.25, 0.2, layers::MediaTimingFunction::easeInEaseOut(), c.overshoot, c.end},
        };
        for (std::size_t i = 0; i < 3; ++i) {
            const auto step = std::dynamic_pointer_cast<const layers::BasicAnimation>(group->animations[i]);
            ASSERT_TRUE(step);
            EXPECT_EQ(step->keyPath, "path");
            EXPECT_DOUBLE_EQ(step->beginTime, steps[i].begin) << i;
            EXPECT_DOUBLE_EQ(step->duration, steps[i].duration) << i;
            EXPECT_EQ(step->timingFunction, steps[i].timing) << i;
            EXPECT_EQ(pointsOf(step->fromValue), steps[i].from) << i;
            EXPECT_EQ(pointsOf(step->toValue), steps[i].to) << i;
            EXPECT_EQ(step->preferredFrameRateRange, expectedRange) << i;
        }
        arrow.removeAnimations();
        EXPECT_TRUE(shape.animationKeys().empty());
        device::DeviceProfile::resetCurrent();
    }
}

TEST(SettingsCellsTest, TheNudgeGoesOutAndComesBackToTheRightArrow) {
    SettingsArrowView arrow;
    arrow.setArrowShape(8);
    arrow.nudgeArrow();
    const auto& shape = *arrow.arrowShape();
    const auto nudge = std::dynamic_pointer_cast<const layers::BasicAnimation>(shape.animationForKey("path"));
    ASSERT_TRUE(nudge);
    EXPECT_DOUBLE_EQ(nudge->duration, 0.3);
    EXPECT_TRUE(nudge->autoreverses);
    EXPECT_EQ(nudge->timingFunction, layers::MediaTimingFunction::easeIn());
    EXPECT_EQ(pointsOf(nudge->fromValue), kRight);
    EXPECT_EQ(pointsOf(nudge->toValue), kRightNudged);
    EXPECT_EQ(pointsOf(shape.path()), kRight);
    dispatch::Clock::advance(0.61);
    EXPECT_EQ(pointsOf(shape.presentation()->valueForKeyPath("path")), kRight);
}

// The copyright field: continuous corners of 4 points; return stores the text as typed, spaces
// and all; an empty text removes the key and brings the placeholder back.
TEST(SettingsCellsTest, TheCopyrightFieldStoresWhatIsTypedOrRemovesTheKey) {
    const auto store = defaults::UserDefaults::standard();
    const auto cell = SettingsTextFieldCell::make();
    cell->showRow(SettingsIconViewIconType::copyrightIcon, "Copyright", "", settings_key::copyright);
    const auto field = cell->textfield();
    EXPECT_EQ(field->layer()->cornerCurve(), layers::CornerCurve::continuous);
    EXPECT_EQ(field->layer()->cornerRadius(), 4);

    field->setText("   ");
    EXPECT_TRUE(cell->textFieldShouldReturn(*field));
    EXPECT_EQ(store->stringValue("settingCopyright"), "   ");

    field->setText("© 2026 Someone ");
    cell->textFieldShouldReturn(*field);
    EXPECT_EQ(store->stringValue("settingCopyright"), "© 2026 Someone ");

    cell->showStoredText(store->stringValue("settingCopyright"));
    EXPECT_FALSE(field->attributedPlaceholder());
    field->setText("");
    cell->textFieldShouldReturn(*field);
    EXPECT_FALSE(store->object("settingCopyright").has_value());
    ASSERT_TRUE(field->attributedPlaceholder());
    EXPECT_EQ(field->attributedPlaceholder()->string(), "Copyright Text");
}

// The round toggle: the ring and the disc laid inside its bounds; a change of state pulses the
// disc in, or out to nothing, and sets it at once without animation.
TEST(SettingsSwitchButtonTest, TheRingAndTheDiscShowTheState) {
    SettingsSwitchButton button({0, 0, 60, 48});
    EXPECT_TRUE(button.isOn());
    button.layoutIfNeeded();
    EXPECT_EQ(button.ringLayer()->frame(), (gfx::Rect{7, 7, 46, 34}));
    EXPECT_DOUBLE_EQ(button.ringLayer()->cornerRadius(), 17);
    EXPECT_EQ(button.fillLayer()->frame(), (gfx::Rect{9, 9, 42, 30}));
    EXPECT_DOUBLE_EQ(button.fillLayer()->cornerRadius(), 15);
    EXPECT_DOUBLE_EQ(button.ringLayer()->borderWidth(), 1);
    EXPECT_TRUE(button.isExclusiveTouch());

    struct Case {
        bool on;
        double duration, scaleFrom, scaleTo, opacityFrom, opacityTo;
        layers::MediaTimingFunction timing;
    };
    const Case cases[] = {
        {false, 0.2, 1, 0.1, 1, 0.5, layers::MediaTimingFunction(0.5, 0, 1, 0.5)},
        {true, 0.15, 0.1, 1, 0.5, 1, layers::MediaTimingFunction::easeIn()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on);
        button.setOn(c.on, true);
        EXPECT_EQ(button.isOn(), c.on);
        EXPECT_DOUBLE_EQ(button.fillLayer()->opacity(), c.on ? 1 : 0);
        const auto group = std::dynamic_pointer_cast<const layers::AnimationGroup>(button.fillLayer()->animationForKey("PulseAnimation"));
        ASSERT_TRUE(group);
        EXPECT_DOUBLE_EQ(group->duration, c.duration);
        EXPECT_EQ(group->timingFunction, c.timing);
        EXPECT_EQ(group->preferredFrameRateRange, (layers::FrameRateRange{80, 120, 120}));
        ASSERT_EQ(group->animations.size(), 2u);
        const auto scale = std::dynamic_pointer_cast<const layers::BasicAnimation>(group->animations[0]);
        const auto opacity = std::dynamic_pointer_cast<const layers::BasicAnimation>(group->animations[1]);
        ASSERT_TRUE(scale && opacity);
        EXPECT_EQ(scale->keyPath, "transform.scale");
        EXPECT_EQ(scale->fromValue.doubleValue(), c.scaleFrom);
        EXPECT_EQ(scale->toValue.doubleValue(), c.scaleTo);
        EXPECT_EQ(opacity->keyPath, "opacity");
        EXPECT_EQ(opacity->fromValue.doubleValue(), c.opacityFrom);
        EXPECT_EQ(opacity->toValue.doubleValue(), c.opacityTo);
    }
    button.setOn(false, false);
    EXPECT_FALSE(button.fillLayer()->animationForKey("PulseAnimation"));
    EXPECT_DOUBLE_EQ(button.fillLayer()->opacity(), 0);
}

// A touch ending on the toggle tells its delegate the state it is about to take, toggles it and
// plays one light impact (none while haptics are off); without a delegate it still toggles.
TEST(SettingsSwitchButtonTest, ATouchTogglesItWithOrWithoutADelegate) {
    struct Listener : SettingsSwitchButtonDelegate {
        std::vector<bool> told;
        void settingsSwitchButtonToggled(bool isOn) override { told.push_back(isOn); }
    };
    const auto window = ui::Window::make({0, 0, 200, 200});
    const auto button = std::make_shared<SettingsSwitchButton>(gfx::Rect{50, 50, 60, 48});
    window->addSubview(button);
    window->makeKeyAndVisible();
    auto& log = ui::FeedbackLog::shared();
    window->setBackgroundColor(gfx::Color::black());
    // The disc's middle: orange while on, the ring's faint grey over black while off.
    auto discIsOrange = [&window](const char* name) {
        const auto picture = window->snapshot();
        const auto folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "settings";
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(test_support::succeeded(picture.writePNG(folder / (std::string(name) + ".png")), error)) << error;
        const auto middle = picture.pixelAtPoint({80, 74});
        return middle.r > 200 && middle.g > 100 && middle.b < 80;
    };
    window->layoutIfNeededForDisplay();
    EXPECT_TRUE(discIsOrange("settings-toggle-on"));
    auto tap = [&] {
        log.clear();
        const auto touch = window->touchBegan({80, 74});
        dispatch::Clock::advance(0.05);
        window->touchEnded({80, 74}, touch);
        dispatch::Clock::advance(1);
    };
    tap();
    EXPECT_FALSE(button->isOn());
    EXPECT_EQ(felt(log), std::vector<std::string>{"impact light"});
    EXPECT_EQ(button->transform(), gfx::AffineTransform::identity()) << "back to its size after the bounce";
    EXPECT_FALSE(discIsOrange("settings-toggle-off"));

    const auto listener = std::make_shared<Listener>();
    button->delegate = listener;
    defaults::UserDefaults::standard()->set(foundation::Value(false), "settingHapticFeedback");
    tap();
    defaults::UserDefaults::standard()->removeObject("settingHapticFeedback");
    EXPECT_TRUE(button->isOn());
    EXPECT_EQ(listener->told, std::vector<bool>{true});
    EXPECT_TRUE(felt(log).empty());
}

}  // namespace
namespace {
std::string storedFile() {
    const auto path = defaults::UserDefaults::standard()->filePath();
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

// A cell has no settings key until the table shows a row in it: a switch flipped or a text
// returned before then writes nothing to the store; once shown, the row's key is written.
TEST(SettingsCellsTest, ACellWritesNothingUntilItShowsARow) {
    const auto store = defaults::UserDefaults::standard();
    store->set(foundation::Value(1), "unrelated");  // the store's file exists
    const auto before = storedFile();
    const auto toggle = SettingsSwitchCell::make();
    toggle->toggleSwitch()->setOn(false, false);
    toggle->switchValueChanged();
    const auto field = SettingsTextFieldCell::make();
    field->textfield()->setText("© Someone");
    field->textFieldShouldReturn(*field->textfield());
    EXPECT_EQ(storedFile(), before);

    toggle->showRow(SettingsIconViewIconType::focusSignalIcon, "Focus Signal", "", settings_key::tapToFocus);
    toggle->switchValueChanged();
    EXPECT_EQ(store->boolValue("settingTapToFocus"), false);
    field->showRow(SettingsIconViewIconType::copyrightIcon, "Copyright", "", settings_key::copyright);
    field->textFieldShouldReturn(*field->textfield());
    EXPECT_EQ(store->stringValue("settingCopyright"), "© Someone");
    EXPECT_NE(storedFile(), before) << "the file follows the store's writes";
    store->removeObject("unrelated");
}

// The switch's handler matches its row's key whole: a key that only begins like one with an
// effect is just stored. Without a controller above the cell the RAW switch still moves the
// formats, and shows no notice.
TEST(SettingsCellsTest, TheSwitchMatchesItsKeyWholeAndMovesFormatsWithoutAPresenter) {
    const auto store = defaults::UserDefaults::standard();
    const auto screen = ui::Screen::main();
    screen->setBrightness(0.4);
    store->set(foundation::Value(5), "FileFormatNumberBackCamera");
    const auto cell = SettingsSwitchCell::make();  // in no window: no controller above it
    const auto flipOff = [&](const SettingsKey<bool>& key) {
        cell->showRow(SettingsIconViewIconType::rawJPEG, "Row", "", key);
        cell->toggleSwitch()->setOn(false, false);
        cell->switchValueChanged();
    };
    flipOff(SettingsKey<bool>{"settingRawJPEGx", true, ""});
    flipOff(SettingsKey<bool>{"settingMaxScreenBrightness ", false, ""});
    flipOff(SettingsKey<bool>{"settingMaxImageProcessingOff", true, ""});
    EXPECT_EQ(store->boolValue("settingRawJPEGx"), false);
    EXPECT_EQ(store->boolValue("settingMaxScreenBrightness "), false);
    EXPECT_EQ(store->intValue("FileFormatNumberBackCamera"), 5) << "no format moved";
    EXPECT_FALSE(store->object("PhotoQualityPriority").has_value());
    EXPECT_DOUBLE_EQ(screen->brightness(), 0.4);

    flipOff(settings_key::rawJPEG);
    EXPECT_EQ(store->intValue("FileFormatNumberBackCamera"), 4);
    dispatch::Clock::advance(1);
    for (const char* key : {"settingRawJPEGx", "settingMaxScreenBrightness ", "settingMaxImageProcessingOff", "settingRawJPEG",
                            "FileFormatNumberBackCamera"})
        store->removeObject(key);
    ui::Screen::reset();
}

}  // namespace settings_cells_tests
