#pragma once
// The camera specifications: for every built-in physical camera of the device, twelve capabilities
// in a section of their own, under a first cell that names the device and counts its cameras. The
// bar's PDF button exports the same table as a one-page landscape PDF and offers it to share.

#include "platform/foundation/NumberFormatter.h"
#include "platform/gfx/PdfRenderer.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/VisualEffectView.h"
#include "artwork/SettingsIconView.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace capture {
class Device;
}

class DeviceInfoVC : public ui::TableViewController {
public:
    // A capability (a Boolean) or a text.
    using Value = std::variant<bool, std::string>;
    enum class ScrollDirection { up = 0, down = 1 };

    DeviceInfoVC();

    // One section a camera: its title, its row names and its values, in section order.
    const std::vector<std::string>& sectionHeaderTitleArray() const { return sectionHeaderTitleArray_; }
    const std::vector<std::vector<std::string>>& keyArrays() const { return keyArrays_; }
    const std::vector<std::vector<Value>>& valueArrays() const { return valueArrays_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewSafeAreaInsetsDidChange() override;
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
    double heightForFooter(ui::TableView& tableView, int section) override { return 40; }
    bool shouldHighlightRow(ui::TableView&, ui::IndexPath) override { return false; }
    // A camera's header crossing the top while the list scrolls ticks once: coming in as the list
    // moves back up, going out as it moves on, and only once the page has appeared.
    void didScroll(ui::TableView& tableView) override;
    void willDisplayHeaderView(ui::TableView& tableView, ui::View& view, int section) override;
    void didEndDisplayingHeaderView(ui::TableView& tableView, ui::View& view, int section) override;
    ScrollDirection scrollDirection() const { return scrollDirection_; }

    // Discovers the cameras and fills the arrays (once, when the view loads).
    void loadCameraSpecifications();
    // The text of an exposure duration in seconds.
    std::string formattedExposureDuration(double seconds) const;
    // The twelve rows of one camera.
    void appendCamera(const capture::Device& device);
    // The intro cell's count of cameras.
    std::string camerasText() const;

    // The PDF of the table, or nothing without a camera to show.
    std::optional<std::vector<std::uint8_t>> specificationsPDF();
    // Draws the one page of that PDF: begins it through the renderer's context and fills the
    // bounds. Needs at least one camera's rows.
    void drawSpecificationsPage(const gfx::PdfRenderer::BeginPage& context, gfx::Rect bounds);
    // The file the export writes: the device's name and " Camera Specifications.pdf", made safe
    // for a file name, in the temporary folder.
    static std::filesystem::path exportPath(const std::string& deviceName);
    // The bar button's action: exports and offers the file to share.
    void sharePDFButtonPressed();
    const std::shared_ptr<ui::BarButtonItem>& sharePDFButton() const { return sharePDFButton_; }

private:
    void applyAppearance();
    // Takes the table's offset as the latest scroll.
    void noteScroll(double offsetY);
    void tickForHeader();

    std::vector<std::string> sectionHeaderTitleArray_;
    std::vector<std::vector<std::string>> keyArrays_;
    std::vector<std::vector<Value>> valueArrays_;
    foundation::NumberFormatter numberFormatter_;
    std::shared_ptr<ui::VisualEffectView> blurEffectView_;
    // The table's vertical offset at the last scroll, and which way it moved then.
    double lastScrollContentOffset_ = 0;
    ScrollDirection scrollDirection_ = ScrollDirection::up;
    bool viewHasAppeared_ = false;
    std::shared_ptr<ui::BarButtonItem> sharePDFButton_;
    int noOfPhysicalCameras_ = 0;
    int noOfVirtualCameras_ = 0;
};

// The icon of a specification row.
SettingsIconViewIconType deviceInfoRowIcon(int row);
