#pragma once
// The first card of the metadata panel: the grab handle, the creation date, up to two file-type
// badges and the two depth buttons; the depth editor slides over it.

#include "camera_roll/DepthEditorView.h"
#include "camera_roll/ExifAssetLayer.h"
#include "camera_roll/ExifButton.h"
#include "platform/foundation/Date.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"

#include <optional>
#include <string>
#include <utility>

class BasicInfoCellDelegate {
public:
    virtual ~BasicInfoCellDelegate() = default;
    // 1 step through the depth maps, 2 save the depth edit, 3 preview an f-number, 4 put the
    // unedited photo back.
    virtual void depthValueChanged(int kind, float value) = 0;
};

class BasicInfoCell : public ui::CollectionViewCell, public DepthEditorView2Delegate {
public:
    static constexpr const char* reuseIdentifier = "BasicInfoCell";
    static constexpr double height = 58;
    using FileTypes = std::pair<std::optional<std::string>, std::optional<std::string>>;

    BasicInfoCell();
    // The cell with its views; collection views make their cells this way.
    static std::shared_ptr<BasicInfoCell> make();
    ~BasicInfoCell() override;

    void setDelegate(std::weak_ptr<BasicInfoCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<ExifAssetLayer>& fileTypeBadge1() const { return fileTypeBadge1_; }
    const std::shared_ptr<ExifAssetLayer>& fileTypeBadge2() const { return fileTypeBadge2_; }
    const std::shared_ptr<ExifButton>& depthMapsButton() const { return depthMapsButton_; }
    const std::shared_ptr<ExifButton>& depthButton() const { return depthButton_; }
    const std::shared_ptr<layers::Layer>& grabber() const { return grabber_; }
    // The depth editor, present while it is open.
    const std::shared_ptr<DepthEditorView>& depthEditorView() const { return depthEditorView_; }
    // Whether the panel's drag may begin at this point of the card: not while the depth editor is
    // up, nor on an enabled depth button.
    bool panelDragMayBeginAt(gfx::Point local) const;

    void updateDateAndBadges(std::optional<foundation::Date> date, const std::optional<FileTypes>& fileTypes);
    void updateDepthButtons(bool hasDepthMaps, bool hasHeatMap);
    void depthButtonPressed();
    void depthMapsButtonPressed();
    void showDepthEditor();
    void depthEditorValueChanged(int kind, float value) override;

    void layoutSubviews() override;
    void prepareForReuse() override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

private:
    std::weak_ptr<BasicInfoCellDelegate> delegate_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ExifAssetLayer> fileTypeBadge1_, fileTypeBadge2_;
    std::shared_ptr<ExifButton> depthMapsButton_, depthButton_;
    std::shared_ptr<layers::Layer> dividerLine_, grabber_;
    std::shared_ptr<DepthEditorView> depthEditorView_;

    void build();
    void send(int kind, float value);
    void closeEditor(bool saved);
    void takeDownEditor();
    bool editorOpen_ = false;  // the header is moved up
};
