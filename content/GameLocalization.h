#pragma once

#include <string>

#include "host/engine/Engine.h"
#include "host/text/Localization.h"

namespace content {

// The game's one localization: the live one if there is one, else a new one reading the
// content's locales folder, on an object kept across scenes. The app calls it at start-up and
// any scene may call it again; every call answers the same component.
text::Localization& EnsureLocalization(engine::Engine& engine);

// The language the game opens in: the remembered one, else the system's, else English.
std::string StartLocale();

}  // namespace content
