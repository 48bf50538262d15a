/*
 * Starts the attribution and social services and sends the game's events to both. Awake starts the
 * services and Start gathers the device ID and launch count that are attached to each event.
 * Tracking_RichEvent turns a short text such as "InType:null" into a parameter map, adds the
 * common fields, sends it to the attribution service and then hands the same map to the social
 * one. Update only watches for the back key.
 */
#include "services/AttributionManager.h"

#include "data/ConfigManager.h"
#include "data/DataManager.h"
#include "data/IDAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/TypeRegistry.h"
#include "services/AttributionSdk.h"
#include "services/SocialSdk.h"
#include "services/ServiceData.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>

namespace bf {

AttributionManager* AttributionManager::mInstance = nullptr;

AttributionManager::AttributionManager() { mInstance = this; }

AttributionManager::~AttributionManager() {
    if (mInstance == this)
        mInstance = nullptr;
}

void AttributionManager::OnDestroy() {
    if (mInstance == this)
        mInstance = nullptr;
}

void AttributionManager::StartAttribution(const IDAsset& asset, const std::string& callbackObject) {
    AttributionSdk& sdk = AttributionSdk::Instance();
    sdk.SetDeveloperKey(asset.mAttributionKey);
    sdk.RequestConversionData();
    sdk.ReportAppLaunch();
    sdk.SetAppId(asset.mAndroidID);
    sdk.Init(asset.mAttributionKey, callbackObject);
}

void AttributionManager::Awake() {
    Log::Info("AttributionManager: starting the attribution and social services");
    if (!mIDAsset)
        mIDAsset = IDAsset::Config();
    // The name of this game object goes to the service as its callback object, so renaming the
    // object in the scene changes what the service receives.
    StartAttribution(*mIDAsset, gameObject().name());
    SocialSdk::Instance().Init();
}

void AttributionManager::Start() {
    UpdateEventInfo();
    // The count is the "StartUp" preference that StartUp::CountLaunch keeps; 1 is used when
    // nothing is stored. Text is enough, as it is only joined into "TotalGameTime".
    mStartUpCount = std::to_string(Preferences::GetInt("StartUp", 1));
}

void AttributionManager::Update() { HandleBackKey(); }

void AttributionManager::HandleBackKey() {
    if (Input::GetKeyDown(Key::Escape)) {
        Log::Info("back key: moving the task to the back");
        Platform::MinimizeWindow();
    }
}

void AttributionManager::UpdateEventInfo() {
    channel = PlatformName();
    Area = CultureName();
    DataManager& data = ServiceData::Data();
    DataItemPtr id = data.getDataItemDeep("Account.ID");
    // An account without an ID gives an empty device ID, and events are still sent with it.
    deviceUDID = id ? id->mValue : "";
    // Only the presence of the item matters. It is added and saved on the first run, so later runs
    // skip this block and need no ConfigManager here.
    if (!data.getDataItemDeep("Account.REGISTER")) {
        data.AddData("Account.REGISTER", "1", "");
        if (ConfigManager::mInstance == nullptr)
            throw NullReferenceError("no ConfigManager in the scene");
        ConfigManager::mInstance->SaveAccount();
    }
}

// Splits at commas, then at the first colon of each piece. For example "a:1:x,b,,a:2" gives a =
// "1" and b = "": text after a second colon is dropped, the empty piece is skipped and the second
// a is ignored with a warning.
EventParameters AttributionManager::ParseAddition(const std::string& addition) {
    EventParameters map;
    size_t start = 0;
    // After the last piece start becomes size + 1, which ends the loop. An empty addition makes
    // one pass with an empty piece and returns an empty map.
    while (start <= addition.size()) {
        size_t end = addition.find(',', start);
        if (end == std::string::npos)
            end = addition.size();
        std::string piece = addition.substr(start, end - start);
        start = end + 1;
        if (piece.empty())
            continue;
        size_t colon = piece.find(':');
        if (colon == std::string::npos) {
            Log::Warningf("tracking: addition piece '{}' has no colon; sent with an empty value", piece);
            map.emplace(piece, "");
            continue;
        }
        std::string key = piece.substr(0, colon);
        size_t second = piece.find(':', colon + 1);
        // For "a:1:x" the colons are at 1 and 3, so the length is 3 - 1 - 1 = 1 and the value is
        // "1". Without a second colon the rest of the piece is taken.
        std::string value = piece.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
        if (map.find(key) != map.end()) {
            Log::Warningf("tracking: key '{}' repeated in an addition; the first value is kept", key);
            continue;
        }
        map.emplace(std::move(key), std::move(value));
    }
    return map;
}

void AttributionManager::Tracking_RichEvent(const std::string& track_string, const std::string& addition) {
    EventParameters map = ParseAddition(addition);
    // These three are assigned, not emplaced, so they override keys of the same name in the
    // addition. The scene's version serves only when no asset is set.
    map["Verion"] = mIDAsset ? mIDAsset->mVersion : version;
    map["DeviceID"] = deviceUDID;
    // Launch count and whole seconds of engine time, with the fraction cut off: the second launch
    // at 75.9 s gives "2,75".
    map["TotalGameTime"] = mStartUpCount + "," + std::to_string(static_cast<int>(Time::time()));
    AttributionSdk::Instance().SendRichEvent(track_string, map);
    Log::Info("打点： \ntrack_string    " + track_string + "\naddition   " + addition);
    Tracking_RichEvent_Social(track_string, map);
}

void AttributionManager::Tracking_RichEvent_Social(const std::string& track_string, const EventParameters& map) {
    SocialSdk& social = SocialSdk::Instance();
    // An event sent before the social service is ready is dropped for that service only; the
    // attribution service already has it.
    if (!social.IsInitialized())
        return;
    nlohmann::ordered_json parameters;
    // The whole map is nested as one object under a single key instead of being spread over
    // separate parameters.
    parameters[SocialSdk::cDescription] = nlohmann::ordered_json(map);
    social.LogAppEvent(track_string, nullptr, parameters);
}

// Android toolchains define __linux__ too, so the Android test must stay first or phones would
// report "Linux".
std::string AttributionManager::PlatformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "OSX";
#else
    return "Unknown";
#endif
}

// Builds a readable name from the locale: "zh_CN.UTF-8" gives "Chinese (China)", "en" gives
// "English", and "de_AT" gives "German (AT)" because an unlisted region keeps its code. An
// unlisted language, "C" or no locale at all gives the invariant name.
std::string AttributionManager::CultureName() {
    static const std::map<std::string, std::string> languages = {
        {"en", "English"}, {"zh", "Chinese"},  {"de", "German"},     {"fr", "French"},  {"es", "Spanish"},
        {"it", "Italian"}, {"ja", "Japanese"}, {"ko", "Korean"},     {"ru", "Russian"}, {"pt", "Portuguese"},
        {"nl", "Dutch"},   {"pl", "Polish"},   {"tr", "Turkish"},    {"ar", "Arabic"},  {"hi", "Hindi"}};
    static const std::map<std::string, std::string> regions = {
        {"US", "United States"}, {"GB", "United Kingdom"}, {"CN", "China"},   {"TW", "Taiwan"},  {"DE", "Germany"},
        {"FR", "France"},        {"ES", "Spain"},          {"IT", "Italy"},   {"JP", "Japan"},   {"KR", "Korea"},
        {"RU", "Russia"},        {"BR", "Brazil"},         {"PT", "Portugal"}, {"CA", "Canada"}, {"AU", "Australia"},
        {"IN", "India"},         {"NL", "Netherlands"},    {"MX", "Mexico"}};
    const char* env = nullptr;
    // The first variable that is set and not empty wins, in the usual POSIX order of precedence.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if ((env = std::getenv(name)) != nullptr && *env != '\0')
            break;
    // If the last variable is unset env is null, and a std::string must not be built from a null
    // pointer.
    std::string locale = env != nullptr ? env : "";
    // Cuts off the character set and modifier; with neither present find_first_of returns npos and
    // the whole text is kept.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::string language = locale.substr(0, locale.find('_'));
    auto lang = languages.find(language);
    if (lang == languages.end())
        return "Invariant Language (Invariant Country)";
    size_t underscore = locale.find('_');
    if (underscore == std::string::npos)
        return lang->second;
    auto region = regions.find(locale.substr(underscore + 1));
    return lang->second + " (" + (region != regions.end() ? region->second : locale.substr(underscore + 1)) + ")";
}

void AttributionManager::RegisterType() {
    TypeRegistry::Register<AttributionManager>("AttributionManager")
        .Field("gameId", &AttributionManager::gameId)
        .Field("version", &AttributionManager::version)
        .Field("svncode", &AttributionManager::svncode);
}

} // namespace bf
