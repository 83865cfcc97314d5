// The camera specifications: the rows of each camera with their texts, the duration texts, the
// PDF's document information and text, the export's file name, and no export without a camera.
#include "settings/DeviceInfoVC.h"
#include "settings/DeviceModelName.h"
#include "common/Font+Features.h"

#include "artwork/DeviceInfoDetailIcons.h"
#include "platform/gfx/ImageContext.h"
#include "platform/ui/Image.h"

#include "platform/capture/Device.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/RecordingContext.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Window.h"
#include "platform/ui/Screen.h"
#include "settings/CameraHeader.h"
#include "settings/DeviceInfoCell.h"
#include "settings/IntroCell.h"
#include "common/SharedBlurEffects.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/VibrancyEffect.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "artwork/SettingsIconView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace device_info_tests {
namespace {

namespace fs = std::filesystem;

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const auto n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

class DeviceInfoTest : public ::testing::Test {
public:
    void SetUp() override {
        capture::Device::resetAll();
        foundation::Locale::setCurrent(foundation::Locale("en_US"));
        page = std::make_shared<DeviceInfoVC>();
        page->loadViewIfNeeded();
    }
    void TearDown() override {
        foundation::Locale::setCurrent(std::nullopt);
        device::DeviceProfile::resetCurrent();
    }
    // A fresh page in a navigation controller, on a window of that frame shown and laid out.
    struct Shown {
        std::shared_ptr<DeviceInfoVC> specifications;
        std::shared_ptr<ui::NavigationController> navigation;
        std::shared_ptr<ui::Window> window;
    };
    static Shown showSpecifications(const gfx::Rect& frame = {0, 0, 390, 844}) {
        Shown shown;
        shown.specifications = std::make_shared<DeviceInfoVC>();
        shown.navigation = std::make_shared<ui::NavigationController>(shown.specifications);
        shown.window = ui::Window::make(frame);
        shown.window->setRootViewController(shown.navigation);
        shown.window->makeKeyAndVisible();
        shown.window->layoutIfNeededForDisplay();
        return shown;
    }
    std::shared_ptr<DeviceInfoVC> page;
};

TEST_F(DeviceInfoTest, EveryCameraOfTheProfileIsListedWithItsTexts) {
    // The notched phone: telephoto, wide and ultra-wide at the back, a wide camera at the front.
    EXPECT_EQ(page->sectionHeaderTitleArray(),
              (std::vector<std::string>{"Back Telephoto Camera", "Back Wide Angle Camera", "Back Ultra Wide Angle Camera",
                                        "Front Wide Angle Camera"}));
    ASSERT_EQ(page->keyArrays().size(), 4u);
    EXPECT_EQ(page->keyArrays()[1].size(), 12u);
    EXPECT_EQ(page->keyArrays()[1][0], "Lense Aperture");
    const auto text = [&](std::size_t camera, std::size_t row) { return std::get<std::string>(page->valueArrays()[camera][row]); };
    EXPECT_EQ(text(1, 0), "f/1.78");
    EXPECT_EQ(text(1, 3), "15 cm - ∞");
    EXPECT_EQ(text(1, 6), "32\u00a0-\u00a06400");
    EXPECT_EQ(text(1, 7).substr(text(1, 7).size() - 5), "\u00a0sec");
    EXPECT_EQ(std::get<bool>(page->valueArrays()[3][9]), false);  // no flash at the front
    EXPECT_EQ(page->camerasText(), "3 Back Cameras\n3 Virtual Cameras");
}

// The exposure rows show the aperture, the ISO row the dot grid and the duration row the
// stopwatch.
TEST_F(DeviceInfoTest, ExposureIsoAndDurationRowsShowTheirIcons) {
    using I = SettingsIconViewIconType;
    const struct {
        int row;
        const char* key;
        I icon;
    } rows[] = {{0, "Lense Aperture", I::deviceInfoExposure}, {4, "Tap to Expose", I::deviceInfoExposure},
                {5, "Custom Exposure", I::deviceInfoExposure}, {6, "ISO", I::deviceInfoISO},
                {7, "Exposure Duration", I::deviceInfoDuration}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(page->keyArrays()[1][static_cast<std::size_t>(r.row)], r.key);
        EXPECT_EQ(deviceInfoRowIcon(r.row), r.icon);
    }
}

// The page's table lies over the application's shared blur of the appearance, light or dark,
// which its separators take too, and swaps it when the appearance changes.
TEST_F(DeviceInfoTest, TheTableLiesOverTheSharedBlurOfTheAppearance) {
    const auto table = page->tableView();
    for (const auto style : {ui::UserInterfaceStyle::light, ui::UserInterfaceStyle::dark, ui::UserInterfaceStyle::light}) {
        const bool dark = style == ui::UserInterfaceStyle::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        const auto before = page->traitCollection();
        ui::Screen::main()->setUserInterfaceStyle(style);
        page->traitCollectionDidChange(before);
        const auto shared = dark ? app::darkBlurEffect() : app::lightBlurEffect();
        const auto blur = std::dynamic_pointer_cast<ui::VisualEffectView>(table->backgroundView());
        ASSERT_TRUE(blur);
        EXPECT_EQ(blur->effect(), shared);
        const auto vibrancy = std::dynamic_pointer_cast<ui::VibrancyEffect>(table->separatorEffect());
        ASSERT_TRUE(vibrancy);
        EXPECT_EQ(vibrancy->blurEffect(), shared);
    }
    ui::Screen::reset();
}

// The focus range needs a system that reports the minimum focus distance: before it, every
// camera shows "- -".
TEST_F(DeviceInfoTest, TheFocusRangeNeedsASystemThatReportsIt) {
    auto profile = *device::DeviceProfile::load("phone-notched");
    profile.systemVersion = device::SystemVersion(14, 8);
    device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(profile));
    capture::Device::resetAll();
    const auto older = std::make_shared<DeviceInfoVC>();
    older->loadViewIfNeeded();
    ASSERT_FALSE(older->valueArrays().empty());
    for (const auto& camera : older->valueArrays()) EXPECT_EQ(std::get<std::string>(camera[3]), "- -");
}

// A camera's header ticks as it goes out at the top while the list moves on, and as it comes back
// in at the top while the list moves back; not as headers come in or go out at the bottom, and
// not before the page has appeared.
TEST_F(DeviceInfoTest, HeadersTickAsTheyCrossTheTopOnceThePageHasAppeared) {
    auto& log = ui::FeedbackLog::shared();
    const auto table = page->tableView();
    auto selections = [&log] {
        int n = 0;
        for (const auto& event : log.events()) n += event.kind == ui::FeedbackEvent::Kind::selection;
        return n;
    };
    // Loaded but not shown: scrolling ticks nothing.
    table->setFrame({0, 0, 390, 400});
    table->layoutIfNeeded();
    log.clear();
    for (double y = 0; y < 1500; y += 20) table->setContentOffset({0, y});
    EXPECT_EQ(selections(), 0);

    const auto window = ui::Window::make({0, 0, 390, 400});
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    window->layoutIfNeededForDisplay();
    dispatch::Clock::advance(0);
    const int sections = page->numberOfSections(*table);
    auto shownHeaders = [&] {
        std::vector<bool> shown;
        for (int s = 0; s < sections; ++s) shown.push_back(table->headerView(s) != nullptr);
        return shown;
    };
    // Counts, from what the table shows, the headers that leave (or enter) across the top edge.
    auto scroll = [&](double from, double to, double step) {
        int crossings = 0;
        table->setContentOffset({0, from});
        log.clear();
        for (double y = from; step > 0 ? y <= to : y >= to; y += step) {
            const auto before = shownHeaders();
            table->setContentOffset({0, y});
            const auto after = shownHeaders();
            // Moving on, headers leave only at the top; moving back, they come in only there.
            for (int s = 1; s < sections; ++s)
                if (step > 0 ? before[s] && !after[s] : !before[s] && after[s]) ++crossings;
        }
        return crossings;
    };
    const double bottom = table->contentSize().height - 400;
    ASSERT_GT(bottom, 800);
    const int goneOut = scroll(-100, bottom, 10);
    EXPECT_GT(goneOut, 0);
    EXPECT_EQ(selections(), goneOut);
    EXPECT_EQ(page->scrollDirection(), DeviceInfoVC::ScrollDirection::up);
    const int cameBack = scroll(bottom, -100, -10);
    EXPECT_GT(cameBack, 0);
    EXPECT_EQ(selections(), cameBack);
    EXPECT_EQ(page->scrollDirection(), DeviceInfoVC::ScrollDirection::down);
}

TEST_F(DeviceInfoTest, DurationTexts) {
    const std::pair<double, const char*> cases[] = {
        {0.5, "1/2.0"}, {0.01, "1/100"}, {1.0 / 8000, "1/8k"}, {1.0 / 1000, "1/1k"}, {1, "1.0"}, {1.0 / 45000, "1/45k"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(page->formattedExposureDuration(seconds), text) << seconds;
    foundation::Locale::setCurrent(foundation::Locale("de_DE"));
    const auto german = std::make_shared<DeviceInfoVC>();
    EXPECT_EQ(german->formattedExposureDuration(0.5), "1/2,0");
}

TEST_F(DeviceInfoTest, ThePDFCarriesItsInformationAndTheTable) {
    const auto data = page->specificationsPDF();
    ASSERT_TRUE(data);
    const fs::path file = fs::path(ORVELA_TEST_OUTPUT_DIR) / "Camera Specifications.pdf";
    ASSERT_TRUE(foundation::FileSystem::writeAtomically(file, std::span<const std::uint8_t>(*data)));
    if (run("command -v pdfinfo").empty()) GTEST_SKIP() << "pdfinfo is not installed";
    const auto info = run("pdfinfo '" + file.string() + "'");
    EXPECT_NE(info.find("Title:           Camera Specifications"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         Orvela"), std::string::npos) << info;
    EXPECT_NE(info.find("Author:          orvela.app"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       792 x 612 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    const auto text = run("pdftotext -layout '" + file.string() + "' -");
    for (const char* expected : {"Back Wide Angle", "Front Wide Angle", "Lense Aperture", "f/1.78", "15 cm - ∞",
                                 "32 - 6400", "Exposure Duration", "Torch", "orvela.app"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// The page begins once through the renderer's context; the cameras share x 208 to 756 in equal
// columns, every camera's title ends at y 132, and the rows share y 140 to 520.
TEST_F(DeviceInfoTest, ThePageSharesItsWidthAmongTheCamerasAndItsHeightAmongTheRows) {
    const auto recording = std::make_shared<gfx::RecordingContext>();
    int begun = 0;
    page->drawSpecificationsPage(
        [&]() -> std::shared_ptr<gfx::Context> {
            ++begun;
            return recording;
        },
        {0, 0, 792, 612});
    EXPECT_EQ(begun, 1);
    const auto fills = recording->operations(gfx::RecordingContext::Op::fillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front().rect, gfx::Rect(0, 0, 792, 612));

    const auto cameras = page->valueArrays().size();
    const auto rows = page->keyArrays().front().size();
    ASSERT_GT(cameras, 0u);
    const double w = 548.0 / static_cast<double>(cameras), h = 380.0 / static_cast<double>(rows);
    std::vector<const gfx::RecordingContext::Operation*> titles, firstRowValues;
    const auto texts = recording->operations(gfx::RecordingContext::Op::text);
    for (const auto& op : texts) {
        if (op.rect.origin.y + op.rect.size.height == 132) titles.push_back(&op);
        if (op.rect.origin.y == 148 && op.rect.origin.x >= 208) firstRowValues.push_back(&op);
    }
    ASSERT_EQ(titles.size(), cameras);
    ASSERT_EQ(firstRowValues.size(), cameras);
    for (std::size_t j = 0; j < cameras; ++j) {
        EXPECT_DOUBLE_EQ(titles[j]->rect.origin.x, 208 + static_cast<double>(j) * w + 8) << j;
        EXPECT_DOUBLE_EQ(firstRowValues[j]->rect.origin.x, 208 + static_cast<double>(j) * w) << j;
        EXPECT_DOUBLE_EQ(firstRowValues[j]->rect.size.width, w) << j;
        EXPECT_DOUBLE_EQ(firstRowValues[j]->rect.size.height, h - 4) << j;
    }
    // A line above every row, then at the top of the first and the bottom of the last.
    EXPECT_EQ(recording->operations(gfx::RecordingContext::Op::stroke).size(), rows + 2);
}

// A camera's focus rows show the focus frame, its white-balance row the thermometer, its two
// flash rows the bolt and its torch row the torch, each in the row's own cell.
TEST_F(DeviceInfoTest, FocusWhiteBalanceFlashAndTorchRowsShowTheirIcons) {
    using I = SettingsIconViewIconType;
    const struct {
        int row;
        const char* key;
        I icon;
    } rows[] = {{1, "Tap to Focus", I::deviceInfoFocus}, {2, "Manual Focus", I::deviceInfoFocus},
                {3, "Focus Range", I::deviceInfoFocus}, {8, "Custom White Balance", I::deviceInfoWhiteBalance},
                {9, "Flash", I::deviceInfoFlash}, {10, "Flash Operational", I::deviceInfoFlash},
                {11, "Torch", I::deviceInfoFlashTorch}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(page->keyArrays()[1][static_cast<std::size_t>(r.row)], r.key);
        const auto cell = page->cellForRow(*page->tableView(), ui::IndexPath{2, r.row});
        ASSERT_TRUE(cell);
        std::shared_ptr<SettingsIconView> icon;
        for (const auto& view : cell->contentView()->subviews())
            if (const auto found = std::dynamic_pointer_cast<SettingsIconView>(view)) icon = found;
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->iconType, r.icon);
    }
}

// The share button shows the "PDF" badge drawn alone into a transparent 32-point square at the
// screen's scale, as the bar's right item.
TEST_F(DeviceInfoTest, TheShareButtonShowsThePdfBadge) {
    const auto [specifications, navigation, window] = showSpecifications();
    const auto button = specifications->sharePDFButton();
    ASSERT_TRUE(button && button->image());
    EXPECT_EQ(specifications->navigationItem()->rightBarButtonItem, button);
    EXPECT_EQ(button->image()->size(), (gfx::Size{32, 32}));
    const gfx::Bitmap drawn = gfx::renderImage({32, 32}, ui::Screen::main()->scale(), false, [] { drawDeviceInfoPDFIcon({0, 0, 32, 32}); });
    const gfx::Bitmap& shown = button->image()->bitmap();
    ASSERT_EQ(shown.pixelWidth(), drawn.pixelWidth());
    int differing = 0;
    for (int y = 0; y < drawn.pixelHeight(); ++y)
        for (int x = 0; x < drawn.pixelWidth(); ++x) differing += !(shown.pixel(x, y) == drawn.pixel(x, y));
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(shown.pixel(0, 0).a, 0);
}

// The export: the button stays disabled from the tap until the share sheet is on screen, so a
// second tap meanwhile exports nothing more; the sheet offers the one file, without saving to the
// photo library, beside the button on a tablet; the file is gone once the sheet finishes.
TEST_F(DeviceInfoTest, TheExportOffersOneFileAndRemovesItWhenTheSheetFinishes) {
    for (const char* device : {"phone-notched", "tablet"}) {
        SCOPED_TRACE(device);
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(*device::DeviceProfile::load(device)));
        capture::Device::resetAll();
        const auto [specifications, navigation, window] = showSpecifications(device == std::string("tablet") ? gfx::Rect{0, 0, 1024, 1366} : gfx::Rect{0, 0, 390, 844});
        dispatch::Clock::advance(1);
        const auto button = specifications->sharePDFButton();
        ASSERT_TRUE(button);
        button->perform();
        EXPECT_FALSE(button->isEnabled());
        button->perform();  // disabled: nothing more
        const auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(navigation->presentedViewController());
        ASSERT_TRUE(sheet);
        dispatch::Clock::advance(1);
        EXPECT_TRUE(button->isEnabled());
        ASSERT_EQ(sheet->activityItems().size(), 1u);
        const auto file = DeviceInfoVC::exportPath(ui::Device::current()->name());
        EXPECT_TRUE(fs::exists(file));
        EXPECT_EQ(sheet->excludedActivityTypes, std::vector<std::string>{"saveToCameraRoll"});
        EXPECT_EQ(sheet->popoverSourceView.lock(), navigation->viewForBarButtonItem(button));
        EXPECT_TRUE(sheet->popoverSourceView.lock());
        sheet->cancel();
        dispatch::Clock::advance(1);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(navigation->presentedViewController());
    }
}

// A text size chosen while the page shows reaches every text of it: the page then looks as one
// opened at that size.
TEST_F(DeviceInfoTest, ATextSizeChosenWhileShownReachesEveryText) {
    using Size = ui::ContentSizeCategory;
    const auto saved = ui::Screen::main()->preferredContentSizeCategory();
    struct Fonts {
        double device, cameras, header, left, right, rowHeight;
    };
    auto show = [](const std::shared_ptr<DeviceInfoVC>& shown, const std::shared_ptr<ui::Window>& window) {
        const auto navigation = std::make_shared<ui::NavigationController>(shown);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
        dispatch::Clock::advance(1);
    };
    auto fonts = [](DeviceInfoVC& shown) {
        const auto table = shown.tableView();
        table->layoutIfNeeded();
        const auto intro = std::dynamic_pointer_cast<IntroCell>(table->cellForRow({0, 0}));
        const auto header = std::dynamic_pointer_cast<CameraHeader>(table->headerView(1));
        const auto row = std::dynamic_pointer_cast<DeviceInfoCell>(table->cellForRow({1, 0}));
        EXPECT_TRUE(intro && header && row);
        if (!intro || !header || !row) return Fonts{};
        return Fonts{intro->deviceLabel()->font().pointSize(), intro->camerasLabel()->font().pointSize(),
                     header->cameraLabel()->font().pointSize(), row->leftLabel()->font().pointSize(),
                     row->rightLabel()->font().pointSize(), table->rectForRow({1, 0}).size.height};
    };
    ui::Screen::main()->setPreferredContentSizeCategory(Size::large);
    const auto window = ui::Window::make({0, 0, 390, 844});
    const auto live = std::make_shared<DeviceInfoVC>();
    show(live, window);
    const auto before = fonts(*live);
    ui::Screen::main()->setPreferredContentSizeCategory(Size::extraExtraLarge);
    window->layoutIfNeededForDisplay();
    dispatch::Clock::advance(1);
    const auto changed = fonts(*live);

    const auto freshWindow = ui::Window::make({0, 0, 390, 844});
    const auto fresh = std::make_shared<DeviceInfoVC>();
    show(fresh, freshWindow);
    const auto opened = fonts(*fresh);
    ui::Screen::main()->setPreferredContentSizeCategory(saved);
    EXPECT_GT(opened.left, before.left);
    EXPECT_DOUBLE_EQ(changed.device, opened.device);
    EXPECT_DOUBLE_EQ(changed.cameras, opened.cameras);
    EXPECT_DOUBLE_EQ(changed.header, opened.header);
    EXPECT_DOUBLE_EQ(changed.left, opened.left);
    EXPECT_DOUBLE_EQ(changed.right, opened.right);
    EXPECT_DOUBLE_EQ(changed.rowHeight, opened.rowHeight);
}

TEST_F(DeviceInfoTest, TheExportFileNameIsSafe) {
    const auto folder = foundation::FileSystem::temporaryDirectory();
    const std::pair<const char*, const char*> cases[] = {
        {"Orvela Phone", "Orvela Phone Camera Specifications.pdf"},
        {"Jane's/Phone", "Jane's-Phone Camera Specifications.pdf"},
        {"../../etc", "Device Camera Specifications.pdf"},
        {"", "Device Camera Specifications.pdf"},
    };
    for (const auto& [name, file] : cases) {
        const auto path = DeviceInfoVC::exportPath(name);
        EXPECT_EQ(path.parent_path(), folder) << name;
        EXPECT_EQ(path.filename().string(), file) << name;
    }
}

TEST_F(DeviceInfoTest, NoCameraMeansNoExport) {
    auto profile = *device::DeviceProfile::load("phone-notched");
    profile.cameras.clear();
    device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(profile));
    capture::Device::resetAll();
    auto empty = std::make_shared<DeviceInfoVC>();
    empty->loadViewIfNeeded();
    EXPECT_TRUE(empty->keyArrays().empty());
    EXPECT_EQ(empty->camerasText(), "0 Back Camera\n");
    EXPECT_FALSE(empty->specificationsPDF());
}

// The page's texts in their faces, colours and alignments: the model name at the top right, the
// row titles right-aligned in white, the camera titles centred in orange, the values centred (a
// tick in green, a cross in red, a text in blue with monospaced digits), the footer at the bottom
// right; the icon at the top left; every line one point wide, round-capped, in dark grey.
TEST_F(DeviceInfoTest, ThePagesTextsTakeTheirFacesColoursAndPlaces) {
    const auto recording = std::make_shared<gfx::RecordingContext>();
    page->drawSpecificationsPage([&]() -> std::shared_ptr<gfx::Context> { return recording; }, {0, 0, 792, 612});
    const auto colour = [](const char* name) { return gfx::Color::named(name).value_or(gfx::Color::white()); };
    const auto font = [](const char* name, double size) { return *gfx::Font::named(name, size); };
    struct Seen {
        gfx::Rect rect;
        gfx::TextAttributes attributes;
    };
    std::map<std::string, std::vector<Seen>> texts;
    for (const auto& op : recording->operations(gfx::RecordingContext::Op::text))
        texts[op.attributedText.string()].push_back({op.rect, op.attributedText.attributesAt(0)});
    const auto expectText = [&](const std::string& text, const gfx::Rect& rect, const gfx::Font& face, const gfx::Color& ink,
                                gfx::TextAlignment alignment) {
        SCOPED_TRACE(text);
        const auto found = texts.find(text);
        ASSERT_NE(found, texts.end());
        const auto at = std::find_if(found->second.begin(), found->second.end(), [&](const Seen& seen) {
            return std::abs(seen.rect.origin.x - rect.origin.x) < 1e-9 && std::abs(seen.rect.origin.y - rect.origin.y) < 1e-9;
        });
        ASSERT_NE(at, found->second.end());
        EXPECT_NEAR(at->rect.size.width, rect.size.width, 1e-9);
        EXPECT_NEAR(at->rect.size.height, rect.size.height, 1e-9);
        EXPECT_EQ(at->attributes.font, face);
        EXPECT_EQ(at->attributes.foregroundColor, ink);
        EXPECT_EQ(at->attributes.alignment, alignment);
    };
    const auto regular = "SofiaSansSemiCondensed-Regular";
    expectText(deviceModelName(), {356, 54, 400, 40}, font(regular, 16), gfx::Color::fromWhite(2.0 / 3.0), gfx::TextAlignment::right);
    const auto& titles = page->keyArrays().front();
    const auto& cameras = page->valueArrays();
    const double h = 380.0 / static_cast<double>(titles.size()), w = 548.0 / static_cast<double>(cameras.size());
    for (std::size_t i = 0; i < titles.size(); ++i)
        expectText(titles[i], {36, 140 + static_cast<double>(i) * h + 8, 168, h - 4}, font(regular, 12), gfx::Color::white(),
                   gfx::TextAlignment::right);
    for (std::size_t j = 0; j < cameras.size(); ++j) {
        const double x = 208 + static_cast<double>(j) * w;
        const auto& title = texts[page->sectionHeaderTitleArray()[j]];
        ASSERT_FALSE(title.empty());
        EXPECT_EQ(title.front().attributes.font, font("SofiaSansSemiCondensed-Regular_Medium", 13));
        EXPECT_EQ(title.front().attributes.foregroundColor, colour("Orange"));
        EXPECT_EQ(title.front().attributes.alignment, gfx::TextAlignment::center);
        EXPECT_NEAR(title.front().rect.origin.x, x + 8, 1e-9);
        EXPECT_NEAR(title.front().rect.size.width, w - 16, 1e-9);
        for (std::size_t i = 0; i < cameras[j].size(); ++i) {
            const gfx::Rect cell{x, 140 + static_cast<double>(i) * h + 8, w, h - 4};
            if (const auto* flag = std::get_if<bool>(&cameras[j][i])) {
                expectText(*flag ? "✓" : "✗", cell, gfx::Font::systemFont(12, gfx::FontWeight::medium),
                           colour(*flag ? "Green" : "Red"), gfx::TextAlignment::center);
            } else {
                expectText(std::get<std::string>(cameras[j][i]), cell, app::withMonospacedDigits(font(regular, 12)), colour("Blue"),
                           gfx::TextAlignment::center);
            }
        }
    }
    expectText("Orvela \n orvela.app", {356, 540, 400, 40}, font(regular, 10), gfx::Color::fromWhite(1.0 / 3.0),
               gfx::TextAlignment::right);
    const auto images = recording->operations(gfx::RecordingContext::Op::image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images.front().rect, gfx::Rect(100, 54, 36, 36));
    for (const auto& line : recording->operations(gfx::RecordingContext::Op::stroke)) {
        EXPECT_EQ(line.lineWidth, 1);
        EXPECT_EQ(line.path.lineCapStyle, gfx::LineCap::round);
        EXPECT_EQ(line.strokeColor, gfx::Color::fromWhite(1.0 / 3.0));
        EXPECT_EQ(line.depth, 1) << "drawn inside its own saved state";
        EXPECT_NEAR(line.path.bounds().minX(), 36, 1e-9);
        EXPECT_NEAR(line.path.bounds().maxX(), 756, 1e-9);
    }
    const auto fills = recording->operations(gfx::RecordingContext::Op::fillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front().fillColor, gfx::Color::black());
    EXPECT_EQ(fills.front().depth, 1);
}

// A file that cannot be written: the cause goes to the console and no share sheet comes up; the
// button takes taps again.
TEST_F(DeviceInfoTest, AFailedWriteOffersNoSheet) {
    const auto [specifications, navigation, window] = showSpecifications();
    dispatch::Clock::advance(1);
    // A folder where the file should go.
    const auto file = DeviceInfoVC::exportPath(ui::Device::current()->name());
    fs::create_directories(file / "taken");
    std::vector<std::string> lines;
    const auto previous = foundation::setLogSink([&lines](foundation::LogLevel level, const std::string& text) {
        if (level == foundation::LogLevel::Warning) lines.push_back(text);
    });
    specifications->sharePDFButton()->perform();
    dispatch::Clock::advance(1);
    foundation::setLogSink(previous);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::ActivityViewController>(navigation->presentedViewController()));
    EXPECT_TRUE(specifications->sharePDFButton()->isEnabled());
    fs::remove_all(file);
}

}  // namespace
// A new page: titled "Camera Specifications", no cameras, nothing counted, the list taken as
// moving up, no button yet. Loaded: no large title, the page its table's source and delegate,
// 16 points above and 36 below the rows, no automatic indicator insets; the intro cell and the
// camera headers made in code under their identifiers, the rows in the prototype's cells with
// their background and fonts; headers and rows measured, footers of 40; a row beyond the twelve
// without an icon; a reused row and header emptied; a trait change in the same style redoing
// nothing.
TEST_F(DeviceInfoTest, HowThePageIsBuiltAndItsCellsAndHeaders) {
    const auto fresh = std::make_shared<DeviceInfoVC>();
    EXPECT_EQ(fresh->title(), "Camera Specifications");
    EXPECT_TRUE(fresh->sectionHeaderTitleArray().empty());
    EXPECT_TRUE(fresh->keyArrays().empty());
    EXPECT_EQ(fresh->scrollDirection(), DeviceInfoVC::ScrollDirection::up);
    EXPECT_EQ(fresh->camerasText(), "0 Back Camera\n");
    EXPECT_FALSE(fresh->sharePDFButton());

    auto& table = *page->tableView();
    EXPECT_EQ(page->navigationItem()->largeTitleDisplayMode, ui::NavigationItem::LargeTitleDisplayMode::never);
    // The table shows the page's cells.
    page->view()->setFrame({0, 0, 390, 844});
    table.layoutIfNeeded();
    EXPECT_TRUE(std::dynamic_pointer_cast<IntroCell>(table.cellForRow({0, 0})));
    EXPECT_EQ(table.contentInset(), (ui::EdgeInsets{16, 0, 36, 0}));
    EXPECT_FALSE(table.automaticallyAdjustsScrollIndicatorInsets());
    EXPECT_EQ(table.rowHeight(), ui::TableView::automaticDimension);
    for (int section = 0; section < page->numberOfSections(table); ++section) {
        EXPECT_EQ(page->heightForFooter(table, section), 40) << section;
        EXPECT_EQ(page->heightForHeader(table, section), ui::TableView::automaticDimension) << section;
    }
    EXPECT_EQ(deviceInfoRowIcon(12), SettingsIconViewIconType::none);
    EXPECT_EQ(deviceInfoRowIcon(-1), SettingsIconViewIconType::none);

    const auto intro = page->cellForRow(table, {0, 0});
    ASSERT_TRUE(std::dynamic_pointer_cast<IntroCell>(intro));
    EXPECT_EQ(intro->reuseIdentifier(), "introCell");
    const auto header = std::dynamic_pointer_cast<CameraHeader>(page->viewForHeader(table, 1));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->reuseIdentifier(), "cameraHeader");
    EXPECT_EQ(header->cameraLabel()->text(), "BACK TELEPHOTO CAMERA");
    EXPECT_FALSE(page->viewForHeader(table, 0));
    header->prepareForReuse();
    EXPECT_EQ(header->cameraLabel()->text(), "");

    const auto row = std::dynamic_pointer_cast<DeviceInfoCell>(page->cellForRow(table, {1, 6}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->reuseIdentifier(), "Device Info Cell");
    EXPECT_EQ(row->backgroundColor(), gfx::Color::named("Background").value().withAlphaComponent(0.4));
    EXPECT_EQ(row->leftLabel()->font(), ui::FontMetrics(ui::TextStyle::body)
                                            .scaledFont(*gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 18), row->traitCollection()));
    const auto icon = [&] {
        for (const auto& view : row->contentView()->subviews())
            if (const auto found = std::dynamic_pointer_cast<SettingsIconView>(view)) return found;
        return std::shared_ptr<SettingsIconView>{};
    }();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->iconType, SettingsIconViewIconType::deviceInfoISO);
    EXPECT_EQ(row->leftLabel()->text(), "ISO");
    row->prepareForReuse();
    EXPECT_EQ(icon->iconType, SettingsIconViewIconType::none);
    EXPECT_EQ(row->leftLabel()->text(), "");
    EXPECT_EQ(row->rightLabel()->text(), "");

    // The same style again: the look is left as it is.
    const auto blur = std::dynamic_pointer_cast<ui::VisualEffectView>(table.backgroundView());
    ASSERT_TRUE(blur);
    blur->setEffect(nullptr);
    page->traitCollectionDidChange(page->traitCollection());
    EXPECT_FALSE(blur->effect());
    page->traitCollectionDidChange(std::nullopt);
    EXPECT_TRUE(blur->effect()) << "no previous traits: the look is set";
}

// The shared file gone before the sheet finishes: the failed deletion is let be, with no line
// and nothing shown.
TEST_F(DeviceInfoTest, AFileAlreadyGoneWhenTheSheetFinishesIsLetBe) {
    const auto [specifications, navigation, window] = showSpecifications();
    dispatch::Clock::advance(1);
    specifications->sharePDFButton()->perform();
    dispatch::Clock::advance(1);
    const auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(navigation->presentedViewController());
    ASSERT_TRUE(sheet);
    fs::remove(DeviceInfoVC::exportPath(ui::Device::current()->name()));
    std::vector<std::string> lines;
    const auto previous = foundation::setLogSink([&lines](foundation::LogLevel level, const std::string& text) {
        if (level >= foundation::LogLevel::Warning) lines.push_back(text);
    });
    sheet->cancel();
    dispatch::Clock::advance(1);
    foundation::setLogSink(previous);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_TRUE(specifications->sharePDFButton()->isEnabled());
}

}  // namespace device_info_tests
