/*
 * Turns sprite names into small ids and loads the SVG text behind each one. Intern reads and
 * checks a file the first time its name is asked for, and Info later hands out the stored result
 * by id. A failure at any step is logged and leaves the entry as a placeholder that still has a
 * valid id, so callers need no error path. ReportBroken can demote a loaded sprite later, and
 * Reset drops everything.
 */
#include "host/render/SpriteLibrary.h"

#include <cstdlib>
#include <sstream>

#include "host/engine/Log.h"
#include "host/render/SvgCheck.h"
#include "host/storage/ContentFile.h"

namespace render {
namespace {

// Value of attribute `name` inside the tag text, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // Whitespace must come before the name, so asking for "width" passes over "stroke-width".
        const bool startsWord = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' ||
                                           tag[at - 1] == '\t' || tag[at - 1] == '\r');
        std::size_t p = at + name.size();
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (startsWord && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && tag[p] == ' ') ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                const char quote = tag[p];
                const std::size_t end = tag.find(quote, p + 1);
                // A value with no closing quote counts as absent.
                if (end == std::string_view::npos) return {};
                return tag.substr(p + 1, end - p - 1);
            }
        }
        at += name.size();
    }
    return {};
}

// A plain number or a number in px; anything else (%, mm, em) does not count.
bool UserUnits(std::string_view text, float& out) {
    if (text.empty()) return false;
    // strtof needs a terminated string, which a view does not promise; `rest` points into this
    // copy.
    std::string s(text);
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (end == s.c_str()) return false;
    std::string_view rest(end);
    if (!rest.empty() && rest != "px") return false;
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(v > 0)) return false;
    out = v;
    return true;
}

}  // namespace

bool ReadSvgSize(std::string_view svg, Vec2& size) {
    const std::size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return false;
    const std::size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return false;
    const std::string_view tag = svg.substr(open, close - open);

    float w = 0, h = 0;
    // Both must be usable: width="100%" with height="50" falls through to the viewBox.
    if (UserUnits(Attribute(tag, "width"), w) && UserUnits(Attribute(tag, "height"), h)) {
        size = {w, h};
        return true;
    }
    std::istringstream box{std::string(Attribute(tag, "viewBox"))};
    float x = 0, y = 0;
    char sep = 0;
    if (box >> x) {
        // Numbers may be parted by spaces or commas: "0 0 400 300" and "0,0,400,300" both give 400
        // by 300.
        if (box.peek() == ',') box >> sep;
        box >> y;
        if (box.peek() == ',') box >> sep;
        box >> w;
        if (box.peek() == ',') box >> sep;
        box >> h;
        if (box && w > 0 && h > 0) {
            size = {w, h};
            return true;
        }
    }
    // An <svg> tag without a usable size still succeeds, as one world unit square.
    size = {SpriteLibrary::kPixelsPerUnit, SpriteLibrary::kPixelsPerUnit};
    return true;
}

void SpriteLibrary::SetArtRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // Only names interned from now on use the new folder; known sprites keep the path they were
    // read from.
    artRoot = std::move(dir);
}

SpriteId SpriteLibrary::Intern(std::string_view name) {
    if (name.empty()) return kNoSprite;
    if (auto it = ids.find(name); it != ids.end()) return it->second;

    SpriteInfo& info = infos.emplace_back();
    // Taken after the entry is added, so the first id is 1 and entry id - 1 belongs to it.
    const auto id = static_cast<SpriteId>(infos.size());
    // Registered before the file is read, so a name that fails is neither read nor logged again on
    // later calls.
    ids.emplace(std::string(name), id);
    info.name = name;
    info.path = artRoot + "/" + std::string(name);
    if (!info.path.ends_with(".svg")) info.path += ".svg";

    storage::TextRead file = storage::ReadTextFile(info.path, storage::kPictureFileLimit);
    if (file.status == storage::ReadStatus::NotFound) {
        engine::LogWarning("Sprite file not found: " + info.path + " (drawn as a placeholder)");
        return id;
    }
    if (!file.ok()) {
        engine::LogWarning("Sprite file cannot be read: " + info.path + " (" + file.why +
                           "; drawn as a placeholder)");
        return id;
    }
    Vec2 px;
    if (!ReadSvgSize(file.text, px)) {
        engine::LogWarning("Sprite file is not SVG: " + info.path + " (drawn as a placeholder)");
        return id;
    }
    // Checked here, once, so that no backend's rasterizer is ever handed such a picture.
    if (const std::string problem = SvgProblem(file.text, px); !problem.empty()) {
        engine::LogWarning("Sprite file is not a usable picture: " + info.path + " (" + problem +
                           "; drawn as a placeholder)");
        return id;
    }
    // Reached only when every check has passed, so a file that fails here leaves svg empty and the
    // size at 1 x 1.
    info.svg = std::move(file.text);
    // A 400 x 200 picture becomes 4 x 2 world units.
    info.size = {px.x / kPixelsPerUnit, px.y / kPixelsPerUnit};
    info.usable = true;
    return id;
}

// Unknown ids get the shared default entry, which is not usable and so draws as the placeholder.
const SpriteInfo& SpriteLibrary::Info(SpriteId id) const {
    if (id == kNoSprite || id > infos.size()) return none;
    return infos[id - 1];
}

void SpriteLibrary::ReportBroken(SpriteId id, std::string_view reason) {
    if (id == kNoSprite || id > infos.size()) return;
    SpriteInfo& info = infos[id - 1];
    // Already a placeholder, so a backend may report the same sprite every frame and still cause
    // one log line.
    if (!info.usable) return;
    info.usable = false;
    engine::LogWarning("Sprite file could not be drawn: " + info.path + " (" + std::string(reason) +
                       "; drawn as a placeholder)");
}

// Numbering starts over at 1, so an old id may now name another sprite; the raised generation is
// how holders notice. References from Info end here too.
void SpriteLibrary::Reset() {
    infos.clear();
    ids.clear();
    ++generation_;
}

SpriteLibrary& Sprites() {
    static SpriteLibrary library;
    return library;
}

}  // namespace render
