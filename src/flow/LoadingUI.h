#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace bf {

class Camera;
class IDAsset;
class Image;
class Text;

/// The loading screen: a full-screen picture with a progress bar that fills smoothly.
/// One instance; it outlives the loading scene.
class LoadingUI : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The live loading screen; set by the constructor, cleared when destroyed.
    static LoadingUI* mInstance;
    /// Tween id of the running fill animation.
    static constexpr const char* cPercentTweenId = "loading_percent_target";
    /// Tween id of the purchase mask animation.
    static constexpr const char* cBuyMaskTweenId = "LoadingPanel_ShowBuyMask";

    LoadingUI();
    ~LoadingUI() override;

    /// The camera that draws the loading screen.
    Ref<Camera> mLoadingCamera;
    /// Root of the picture and the bar.
    Ref<GameObject> mLoadingRoot;
    /// Full-screen background.
    Ref<Image> mLoadingBG;
    /// The bar; its fill amount (0 to 1) is the progress.
    Ref<Image> mLoadingProgress;
    /// Shows the version text of the configuration asset.
    Ref<Text> mVersionText;
    /// The configuration asset (read at start for the version text).
    std::shared_ptr<const IDAsset> mIDAsset;
    /// The fill shown at the moment.
    float mCurrentPercent = 0.0f;
    /// Fill speed in bar lengths per second.
    float mLoadUISpeed = 10.0f;

    void Awake() override;

    /// Sets the fill at once.
    void UpdatePercent(float percent);
    /// Animates the fill from the shown value to `percent`; `step_name` is not used.
    void UpdateLoadUIProgress(float percent, const std::string& step_name = "");
    /// Activates the root, the camera's object and this object.
    void ShowLoadingUI();
    /// Deactivates the root, the camera's object and this object.
    void HideLoadingUI();
    /// Stops the purchase mask animation and deactivates this object.
    void BuySuccessOrFaild();
};

} // namespace bf
