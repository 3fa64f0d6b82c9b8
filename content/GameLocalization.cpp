#include "content/GameLocalization.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/ContentFolder.h"
#include "core/Assists.h"
#include "ui/ControlsSetting.h"
#include "ui/LanguageSetting.h"

namespace content {

namespace {

// The languages the content has, by file name, before the tables themselves are read.
std::vector<std::string> LocaleCodesIn(const std::filesystem::path& folder) {
    std::vector<std::string> codes;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            codes.push_back(entry.path().stem().string());
    std::sort(codes.begin(), codes.end());
    return codes;
}

}  // namespace

text::Localization& EnsureLocalization(engine::Engine& engine) {
    if (text::Localization* live = engine.Find<text::Localization>()) return *live;
    engine::SceneObject& holder = engine.CreateObject("Localization");
    holder.KeepAcrossScenes();
    auto& localization = holder.AddComponent<text::Localization>(ContentFolder() + "/locales");
    // The tables load on the next frame; the language they open in is settled now.
    localization.startLocale = StartLocale();
    // The assists are read with the language: both live in the settings file.
    core::UseAssists(ui::LoadAssists());
    engine.input().SetBindings(ui::LoadControls());
    return localization;
}

std::string StartLocale() {
    return ui::StartLanguage(LocaleCodesIn(ContentFolder() + "/locales"));
}

}  // namespace content
