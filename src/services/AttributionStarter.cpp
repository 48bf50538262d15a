/*
 * Boots the attribution and social services for a scene and forwards events to the attribution
 * service. Start fills the configuration, launch count and on/off switch first, because
 * InitAttribution and Tracking_RichEvent both act on them. With the switch off, both of those
 * return early, while the social service still starts.
 */
#include "services/AttributionStarter.h"

#include "data/DataManager.h"
#include "data/IDAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/StringTools.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/TypeRegistry.h"
#include "services/AttributionManager.h"
#include "services/AttributionSdk.h"
#include "services/SocialSdk.h"
#include "services/ServiceData.h"

#include <fmt/format.h>

namespace bf {

AttributionStarter* AttributionStarter::mInstance = nullptr;

AttributionStarter::AttributionStarter() { mInstance = this; }

// The check matters when a newer starter has taken over mInstance: destroying the older one must
// not clear the newer pointer.
AttributionStarter::~AttributionStarter() {
    if (mInstance == this)
        mInstance = nullptr;
}

void AttributionStarter::OnDestroy() {
    if (mInstance == this)
        mInstance = nullptr;
}

namespace {

std::string ValueAt(const std::string& path) {
    DataItemPtr item = ServiceData::Data().getDataItemDeep(path);
    return item ? item->mValue : "";
}

} // namespace

void AttributionStarter::Start() {
    if (!mIDAsset)
        mIDAsset = IDAsset::Config();
    mStartUpCount = std::to_string(Preferences::GetInt("StartUp", 1));
    // A key of spaces alone counts as empty too. This must precede InitAttribution, which tests
    // the switch.
    if (Trimmed(mIDAsset->mAttributionKey).empty())
        mIsAttributionOn = false;
    InitAttribution();
    SocialSdk::Instance().Init();
}

void AttributionStarter::Update() { AttributionManager::HandleBackKey(); }

void AttributionStarter::InitAttribution() {
    if (!mIsAttributionOn)
        return;
    // Read once here, so later events keep this identifier; the level is looked up afresh for each
    // event.
    mAccountID = ValueAt("Account.ID");
    AttributionManager::StartAttribution(*mIDAsset, gameObject().name());
}

void AttributionStarter::Tracking_RichEvent(const std::string& track_string, const std::string& addition) {
    if (!mIsAttributionOn)
        return;
    EventParameters map;
    map["addition"] = addition;
    map["verion"] = mIDAsset ? mIDAsset->mVersion : "";
    map["uid"] = mAccountID;
    // Launch count and play time share one value: count "3" at 12.5 seconds gives "3,12.5".
    map["gametime"] = mStartUpCount + "," + fmt::format("{}", Time::time());
    map["level"] = ValueAt("Account.Level");
    AttributionSdk::Instance().SendRichEvent(track_string, map);
}

void AttributionStarter::RegisterType() {
    TypeRegistry::Register<AttributionStarter>("AttributionStarter").Field("mIsAttributionOn", &AttributionStarter::mIsAttributionOn);
}

} // namespace bf
