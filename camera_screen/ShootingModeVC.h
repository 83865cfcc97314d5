#pragma once
// The quick-settings panel: five narrow wheels side by side, each one column of 56-point tiles,
// choosing (left to right) geotagging, the file format, the shooting mode, the grid and the level
// guide, behind one translucent band across the centre rows. The drawer makes a new panel for
// each opening and sets its capability flags before the view loads. Each choice is stored and
// reported to the owner; the wheels turn to the stored settings when the panel appears and
// whenever the application becomes active. Main queue.

#include "common/QuickSettingsTileViewType.h"
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "camera_screen/ShootingModeVCDelegate.h"
#include "platform/foundation/ObserverToken.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QuickSettingsTileView;
namespace foundation {
class NotificationCenter;
}
namespace defaults {
class UserDefaults;
}
namespace layers {
class GradientLayer;
class Layer;
}  // namespace layers
namespace ui {
class LongPressGestureRecognizer;
}

class ShootingModeVC : public ui::ViewController,
                       public ui::PickerViewDataSource,
                       public ui::PickerViewDelegate,
                       public ui::GestureRecognizerDelegate {
public:
    using Tile = QuickSettingsTileViewType;

    // What the current camera and photo output can do.
    struct Capabilities {
        bool isDualCameraDevice = false;
        bool isDepthSupported = false;
        bool isDualPhotoSupported = false;
        bool isLivePhotoSupported = false;
        bool isRawSupported = false;
        bool isProRawSupported = false;
        bool isHEIFSupported = false;
        bool isBackCamera = false;
    };

    // The shooting-mode rows, top to bottom: bracket, the three timers, single, burst, then Live
    // Photo, depth and dual photo as far as the camera offers them.
    static std::vector<Tile> shootingModeRows(const Capabilities& capabilities);
    // The file-format rows of a shooting mode.
    static std::vector<Tile> fileFormatRows(ShootingMode shootingMode, const Capabilities& capabilities);
    // The shooting mode and the format slot (`ShootingModeFacts::wheelSlot`) of a shooting-mode
    // tile; none for another tile.
    static std::optional<ShootingMode> shootingMode(Tile tile);
    static std::optional<int> formatSlot(Tile tile);
    // The format a file-format tile stands for in a mode's list.
    static std::optional<FileFormat> fileFormat(Tile tile, ShootingMode shootingMode, const Capabilities& capabilities,
                                                bool rawJPEG);
    // The tile that shows a format (RAW and RAW+ share one, ProRAW and ProRAW+ too).
    static std::optional<Tile> fileFormatTile(FileFormat fileFormat);
    // The format restored when a mode is chosen, from the number stored in its format slot (none:
    // absent); none when the format stays as it is, or the number names no format. Where the
    // camera lacks RAW or HEIF the default format is restored instead.
    static std::optional<FileFormat> restoredFileFormat(ShootingMode mode, std::optional<std::int64_t> stored,
                                                        const Capabilities& capabilities, bool rawJPEG);

    explicit ShootingModeVC(gfx::Size viewSize = gfx::Size());
    ~ShootingModeVC() override;

    // The camera controller, told of the choices.
    void setDelegate(std::weak_ptr<ShootingModeVCDelegate> delegate) { delegate_ = std::move(delegate); }
    // What the current camera and photo output can do, and the format in use, given before the
    // panel shows.
    void setCapabilities(const Capabilities& capabilities);
    // Where the wheel's choices go, and the format it starts from (the model's at that moment).
    // The wheels follow what the models are set to from elsewhere (an external request, a camera
    // switch) while the panel is loaded.
    void setChoiceModels(std::shared_ptr<ShootingModeModel> shootingModes, std::shared_ptr<FileFormatModel> fileFormats);
    // The five wheels, left to right, and the tiles they have made.
    const std::shared_ptr<ui::PickerView>& picker1() const { return picker1_; }
    const std::shared_ptr<ui::PickerView>& picker2() const { return picker2_; }
    const std::shared_ptr<ui::PickerView>& picker3() const { return picker3_; }
    const std::shared_ptr<ui::PickerView>& picker4() const { return picker4_; }
    const std::shared_ptr<ui::PickerView>& picker5() const { return picker5_; }
    const std::vector<std::shared_ptr<QuickSettingsTileView>>& pickerSubviewArray() const { return pickerSubviewArray_; }
    // ---- What the camera controller has the panel do ----
    // The wheels shrink to 80 % while the drawer is closed and grow to full size as it opens
    // (inside the drawer's animation).
    void setWheelsShrunk(bool shrunk);
    // The shooting-mode wheel dims to half while a camera switch runs.
    void setShootingModeWheelDimmed(bool dimmed);
    // The mode chosen now, and the rows the location and shooting-mode wheels stand at.
    ShootingMode currentShootingMode() const { return currentShootingMode_; }
    int picker1SelectedRow() const { return picker1SelectedRow_; }
    int picker3SelectedRow() const { return picker3SelectedRow_; }

    Capabilities capabilities() const;
    // The rows the wheels show now (the shooting-mode list is built once, when the view loads).
    const std::vector<Tile>& shootingModeRowList() const { return shootingModeRowList_; }
    const std::vector<Tile>& fileFormatRowList() const { return fileFormatRowList_; }
    // The stored shooting mode of the current camera (single shot when absent or out of range).
    ShootingMode storedShootingMode() const;

    bool showLabels();
    void checkProRAWAvailability();
    void toggleLabels();
    void pickerTouched(ui::GestureRecognizer& recognizer);
    void applicationDidBecomeActive();

    // Applies the stored settings to the wheels: all five on appearing, the mode, format and
    // location ones when the application becomes active.
    void applyStoredSettings();
    void applyStoredModeFormatAndLocation();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The interface turns: the tiles turn alongside by the same angle (phones only).
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }
    bool shouldAutomaticallyForwardRotationMethods() const override { return false; }

    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    double widthForComponent(ui::PickerView& picker, int component) override;
    double rowHeightForComponent(ui::PickerView& picker, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                         const std::shared_ptr<ui::View>& reusing) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;
    bool shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer&, ui::GestureRecognizer&) override { return true; }

private:
    std::shared_ptr<ShootingModeVC> sharedThis();
    void rebuildFileFormatRows(ShootingMode shootingMode);
    void geoLocationSelected(int row);
    void fileFormatSelected(int row);
    void shootingModeSelected(int row);
    void animateFileFormatChange(int row, FileFormat fileFormat);
    // The wheel's own choice, made through a model: the models' echo of it leaves the wheels alone.
    void chooseFileFormat(FileFormat fileFormat);
    void chooseShootingMode(ShootingMode shootingMode);
    void followShootingMode(ShootingMode shootingMode, bool animated);
    void followFileFormat(FileFormat fileFormat, bool animated);
    // The mode wheel at a mode (single shot where the list lacks it), and the format wheel at that
    // mode's list with the format in use.
    void showShootingModeAndFormat(ShootingMode shootingMode, bool animated);
    // The row of the format in use in the format wheel's list, if it is there.
    std::optional<int> givenFileFormatRow() const;
    void pulseTile(ui::PickerView& picker);
    void showLocationDeniedAlert();
    bool rawJPEG() const;

    std::vector<Tile> shootingModeRowList_;
    std::vector<Tile> fileFormatRowList_;
    std::optional<bool> showLabels_;
    foundation::ObserverToken becameActiveObserver_;
    std::weak_ptr<foundation::NotificationCenter> notificationCenter_;

    std::weak_ptr<ShootingModeVCDelegate> delegate_;
    // A wheel made alone chooses into models of its own.
    std::shared_ptr<ShootingModeModel> shootingModes_ = std::make_shared<ShootingModeModel>();
    std::shared_ptr<FileFormatModel> fileFormats_ = std::make_shared<FileFormatModel>();
    std::shared_ptr<const void> shootingModeFollowed_;
    std::shared_ptr<const void> fileFormatFollowed_;
    bool choosing_ = false;
    bool isDualCameraDevice_ = false;
    bool isDepthSupported_ = false;
    bool isDualPhotoSupported_ = false;
    bool isLivePhotoSupported_ = false;
    bool isRawSupported_ = false;
    bool isProRawSupported_ = false;
    bool isHEIFSupported_ = false;
    bool isBackCamera_ = false;
    std::optional<gfx::Size> viewSize_;
    std::shared_ptr<ui::PickerView> picker1_;
    std::shared_ptr<ui::PickerView> picker2_;
    std::shared_ptr<ui::PickerView> picker3_;
    std::shared_ptr<ui::PickerView> picker4_;
    std::shared_ptr<ui::PickerView> picker5_;
    std::vector<std::shared_ptr<layers::Layer>> pickerSelectorTileArray_;
    std::vector<std::shared_ptr<layers::GradientLayer>> pickerDividerArray_;
    std::vector<std::shared_ptr<QuickSettingsTileView>> pickerSubviewArray_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPressGesture_;
    std::shared_ptr<defaults::UserDefaults> settings_;
    FileFormat givenFileFormatNumber_ = FileFormat::jpg;
    ShootingMode currentShootingMode_ = ShootingMode::burst;
    int picker1SelectedRow_ = 0;
    int picker2SelectedRow_ = 0;
    int picker3SelectedRow_ = 0;
    int picker4SelectedRow_ = 0;
    int picker5SelectedRow_ = 0;
};
