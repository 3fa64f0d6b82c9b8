#include "content/PanelFile.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>

#include "host/storage/ContentFile.h"

namespace content::panels {

namespace {

using nlohmann::json;

// Thrown by the reading code for a mistake in the file and caught in ParseLook and ParsePanel,
// which put the path before it. It does not derive from std::exception, so a handler for standard
// exceptions lets it pass.
struct PanelFault {
    int line;
    std::string what;
};

int LineOfByte(const std::string& text, std::size_t byte) {
    byte = std::min(byte, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + byte, '\n'));
}

// Comments are accepted in the files because the parser is told to skip them. A syntax error
// leaves as a PanelFault, so callers need only one handler.
json ParsePanelJson(const std::string& text) {
    try {
        return json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        // nlohmann's text starts with its own codes; keep what the writer of the file needs.
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        // The library counts bytes from 1 and LineOfByte from 0, hence the minus one. Zero is kept
        // as it is, because subtracting from it would wrap round to a huge number.
        throw PanelFault{LineOfByte(text, e.byte == 0 ? 0 : e.byte - 1), what};
    }
}

// Arithmetic on the size of the shape being expanded: "w - 40", "h * 0.36", "(w - h) / 2".
class Expression {
  public:
    // Only a view of the text is kept, so the string must outlive the Expression. Without a size,
    // w and h are refused and the rest of the arithmetic still works.
    Expression(std::string_view text, std::optional<engine::Vec2> size) : s_(text), size_(size) {}
    // Runs the grammar from its loosest level: Sum calls Product, Product calls Factor, and Factor
    // calls Sum again for brackets. With a size of 200 by 80, "(w - h) / 2" gives 60.
    float Evaluate() {
        float v = Sum();
        Skip();
        // Whatever is left after a complete sum is a mistake. "40px" reads 40 and then fails at
        // the p instead of quietly passing as 40.
        if (i_ != s_.size()) Fail("unexpected '" + std::string(1, s_[i_]) + "'");
        return v;
    }

  private:
    void Skip() {
        while (i_ < s_.size() && s_[i_] == ' ') ++i_;
    }
    // Steps past the character only when it comes next after any spaces; otherwise just the spaces
    // are consumed, so callers can try one operator after another.
    bool Eat(char c) {
        Skip();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // The line is not known here, so a plain runtime_error is thrown, and Reader::Number catches
    // it and adds the line and the field.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("bad number \"" + std::string(s_) + "\": " + what);
    }
    // The loop groups from the left: "10 - 4 - 3" is (10 - 4) - 3 = 3. Recursing on the right-hand
    // side instead would give 9.
    float Sum() {
        float v = Product();
        for (;;) {
            if (Eat('+'))
                v = v + Product();
            else if (Eat('-'))
                v = v - Product();
            else
                return v;
        }
    }
    // Sits below Sum so that * and / bind tighter: "2 + 3 * 4" is 14. It also groups from the
    // left, so "w / 2 / 2" is a quarter of w.
    float Product() {
        float v = Factor();
        for (;;) {
            if (Eat('*'))
                v = v * Factor();
            else if (Eat('/'))
                v = v / Factor();
            else
                return v;
        }
    }
    float Factor() {
        // The minus covers just the next factor, so "-w / 2" is (-w) / 2, and a minus may also
        // follow an operator, as in "w * -1".
        if (Eat('-')) return -Factor();
        if (Eat('(')) {
            float v = Sum();
            if (!Eat(')')) Fail("missing ')'");
            return v;
        }
        Skip();
        if (i_ < s_.size() && (s_[i_] == 'w' || s_[i_] == 'h')) {
            if (!size_) Fail("w and h are a shape's size, used only inside a shape");
            return s_[i_++] == 'w' ? size_->x : size_->y;
        }
        // strtof needs a terminated string and a view has no such end, so the rest is copied. How
        // far strtof got in the copy then tells how far to move i_; no progress means there was no
        // number.
        const std::string rest(s_.substr(i_));
        char* end = nullptr;
        const float v = std::strtof(rest.c_str(), &end);
        if (end == rest.c_str()) Fail("expected a number, w or h");
        i_ += static_cast<std::size_t>(end - rest.c_str());
        return v;
    }

    std::string_view s_;
    std::optional<engine::Vec2> size_;
    std::size_t i_ = 0;
};

// Marks the children a shape's use adds, which are written in the panel file itself.
constexpr const char* kOwnMark = " own";

const std::set<std::string, std::less<>> kElementKeys = {
    "name",     "anchorMax", "fill",    "anchor",  "pivot",    "at",      "size",
    "rotation", "active",    "overlap", "outside", "image",    "label",   "button",
    "toggle",   "slider",    "stack",   "scroll",  "template", "animate", "children",
    "shape",    "with",      "if",      "larger",  kOwnMark};

class Reader {
  public:
    Reader(const std::string& text, const Look& look) : text_(text), look_(look) {}

    // Top-level elements are in no shape, so they get no size and w and h are refused there. The
    // line passed in is used for an entry whose own line cannot be found.
    std::vector<ElementDef> Elements(const json& list, int line) {
        if (!list.is_array()) throw PanelFault{line, "\"elements\" must be a list"};
        std::vector<ElementDef> out;
        for (const json& j : list) out.push_back(Element(j, line, std::nullopt, true));
        return out;
    }

  private:
    // The line of `"name": "<name>"`, searched onwards from the last element found: elements
    // are read in the order they are written.
    int LineOfName(const std::string& name, int fallback) {
        // The quotes are part of the search, so "Row" does not match inside "RowTitle".
        const std::string quoted = "\"" + name + "\"";
        for (std::size_t p = text_.find(quoted, cursor_); p != std::string::npos;
             p = text_.find(quoted, p + 1)) {
            // Going back over blanks to a colon accepts the text only as a value. The same word
            // used as a key, as in "Row": 1, is passed over.
            std::size_t k = p;
            while (k > 0 && (text_[k - 1] == ' ' || text_[k - 1] == '\t')) --k;
            if (k == 0 || text_[k - 1] != ':') continue;
            // Moving past the match gives a second element of the same name its own later line
            // instead of the first one's.
            cursor_ = p + quoted.size();
            return LineOfByte(text_, p);
        }
        // The cursor stays where it was, so a name that is not found does not disturb the search
        // for the next ones.
        return fallback;
    }

    // Takes a JSON number as it is and a string as arithmetic on the shape's size. The field's
    // name goes in front of the message, since the expression knows only its own text.
    float Number(const json& v, int line, std::optional<engine::Vec2> shape, const char* what) {
        if (v.is_number()) return v.get<float>();
        if (v.is_string()) {
            try {
                return Expression(v.get_ref<const std::string&>(), shape).Evaluate();
            } catch (const std::runtime_error& e) {
                throw PanelFault{line, std::string(what) + ": " + e.what()};
            }
        }
        throw PanelFault{line, std::string(what) + " must be a number"};
    }
    engine::Vec2 Pair(const json& v, int line, std::optional<engine::Vec2> shape,
                      const char* what) {
        if (!v.is_array() || v.size() != 2)
            throw PanelFault{line, std::string(what) + " must be a pair [x, y]"};
        return {Number(v[0], line, shape, what), Number(v[1], line, shape, what)};
    }
    bool Flag(const json& v, int line, const char* what) {
        if (!v.is_boolean()) throw PanelFault{line, std::string(what) + " must be true or false"};
        return v.get<bool>();
    }
    std::string Text(const json& v, int line, const char* what) {
        if (!v.is_string()) throw PanelFault{line, std::string(what) + " must be a string"};
        return v.get<std::string>();
    }
    engine::Color Colour(const json& v, int line) {
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            // Starting from ones makes a list of three parts opaque, since the fourth is then
            // never written.
            float c[4] = {1.f, 1.f, 1.f, 1.f};
            for (std::size_t i = 0; i < v.size(); ++i) {
                c[i] = Number(v[i], line, std::nullopt, "a colour's part");
                if (c[i] < 0.f || c[i] > 1.f) throw PanelFault{line, "a colour's parts are 0..1"};
            }
            return {c[0], c[1], c[2], c[3]};
        }
        const std::string s = Text(v, line, "a colour");
        std::string base = s;
        // A negative value means that no alpha was given. Alphas from the file are checked to be 0
        // to 1, so the two cannot be confused, and 0 still counts as given.
        float alpha = -1.f;
        if (auto at = s.find('@'); at != std::string::npos) {
            base = s.substr(0, at);
            char* end = nullptr;
            alpha = std::strtof(s.c_str() + at + 1, &end);
            if (*end != '\0' || alpha < 0.f || alpha > 1.f)
                throw PanelFault{line, "colour \"" + s + "\": the part after @ is an alpha 0..1"};
        }
        engine::Color c;
        if (!base.empty() && base[0] == '#') {
            char* end = nullptr;
            const unsigned long rgb = std::strtoul(base.c_str() + 1, &end, 16);
            // The length alone would let "#12345g" through, as strtoul stops at the g and returns
            // the digits before it; the end pointer catches that.
            if (base.size() != 7 || *end != '\0')
                throw PanelFault{line, "colour \"" + s + "\": write #rrggbb"};
            c = engine::Color::Hex(static_cast<std::uint32_t>(rgb));
        } else if (auto it = look_.palette.find(base); it != look_.palette.end()) {
            c = it->second;
        } else {
            throw PanelFault{line, "no colour \"" + base + "\" in the palette"};
        }
        return alpha >= 0.f ? c.WithAlpha(alpha) : c;
    }

    // Refuses unknown keys, so a misspelt "colour" is reported instead of silently leaving the
    // default in place. A new field in any of these objects needs its key added to the list at the
    // call.
    static void Only(const json& j, std::initializer_list<const char*> keys, int line,
                     const char* what) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::none_of(keys.begin(), keys.end(),
                             [&](const char* k) { return it.key() == k; }))
                throw PanelFault{line, std::string(what) + " has no \"" + it.key() + "\""};
        }
    }

    // A bare string is short for an object with just "sprite". Fields left out keep the values
    // ImageDef starts with.
    ImageDef Image(const json& v, int line) {
        ImageDef d;
        if (v.is_string()) {
            d.sprite = v.get<std::string>();
            return d;
        }
        if (!v.is_object()) throw PanelFault{line, "\"image\" is a sprite name or an object"};
        Only(v, {"sprite", "color", "preserveAspect", "touches"}, line, "an image");
        if (v.contains("sprite")) d.sprite = Text(v["sprite"], line, "\"sprite\"");
        if (v.contains("color")) d.color = Colour(v["color"], line);
        if (v.contains("preserveAspect"))
            d.preserveAspect = Flag(v["preserveAspect"], line, "\"preserveAspect\"");
        if (v.contains("touches")) d.blocksTouches = Flag(v["touches"], line, "\"touches\"");
        return d;
    }

    LabelDef Label(const json& v, int line, std::optional<engine::Vec2> shape) {
        if (!v.is_object()) throw PanelFault{line, "\"label\" must be an object"};
        Only(v,
             {"text", "key", "fontSize", "minFontSize", "color", "align", "valign", "wrap",
              "alsoShows", "even"},
             line, "a label");
        LabelDef d;
        if (v.contains("text")) d.text = Text(v["text"], line, "\"text\"");
        if (v.contains("key")) d.key = Text(v["key"], line, "\"key\"");
        if (v.contains("fontSize")) d.fontSize = Number(v["fontSize"], line, shape, "\"fontSize\"");
        if (v.contains("minFontSize"))
            d.minFontSize = Number(v["minFontSize"], line, shape, "\"minFontSize\"");
        if (v.contains("color")) d.color = Colour(v["color"], line);
        if (v.contains("align")) {
            const std::string a = Text(v["align"], line, "\"align\"");
            if (a == "left")
                d.hAlign = uikit::HAlign::Left;
            else if (a == "right")
                d.hAlign = uikit::HAlign::Right;
            else if (a != "center")
                throw PanelFault{line, "\"align\" is left, center or right"};
        }
        if (v.contains("valign")) {
            const std::string a = Text(v["valign"], line, "\"valign\"");
            if (a == "top")
                d.vAlign = uikit::VAlign::Top;
            else if (a == "bottom")
                d.vAlign = uikit::VAlign::Bottom;
            else if (a != "middle")
                throw PanelFault{line, "\"valign\" is top, middle or bottom"};
        }
        if (v.contains("wrap")) {
            if (v["wrap"] == "larger")
                d.wrapLarger = true;
            else
                d.wrap = Flag(v["wrap"], line, "\"wrap\"");
        }
        if (v.contains("even")) d.even = Text(v["even"], line, "\"even\"");
        if (v.contains("alsoShows")) {
            const json& keys = v["alsoShows"];
            if (!keys.is_array()) throw PanelFault{line, "\"alsoShows\" is a list of entries"};
            for (const json& k : keys) d.alsoShows.push_back(Text(k, line, "\"alsoShows\""));
        }
        return d;
    }

    // The alignment is stored as a number, 0 for start and 2 for end, while "center" keeps the
    // value StackDef starts with. Padding must have all four sides, in the order the message
    // gives.
    StackDef Stack(const json& v, int line, std::optional<engine::Vec2> shape) {
        if (!v.is_object()) throw PanelFault{line, "\"stack\" must be an object"};
        Only(v, {"axis", "spacing", "padding", "align", "stretch", "fit"}, line, "a stack");
        StackDef d;
        if (v.contains("axis")) {
            const std::string a = Text(v["axis"], line, "\"axis\"");
            if (a != "horizontal" && a != "vertical")
                throw PanelFault{line, "\"axis\" is horizontal or vertical"};
            d.horizontal = a == "horizontal";
        }
        if (v.contains("spacing")) d.spacing = Number(v["spacing"], line, shape, "\"spacing\"");
        if (v.contains("padding")) {
            const json& p = v["padding"];
            if (!p.is_array() || p.size() != 4)
                throw PanelFault{line, "\"padding\" is [left, right, top, bottom]"};
            for (int i = 0; i < 4; ++i) d.padding[i] = Number(p[i], line, shape, "\"padding\"");
        }
        if (v.contains("align")) {
            const std::string a = Text(v["align"], line, "\"align\"");
            if (a == "start")
                d.align = 0;
            else if (a == "end")
                d.align = 2;
            else if (a != "center")
                throw PanelFault{line, "\"align\" of a stack is start, center or end"};
        }
        if (v.contains("stretch")) d.stretch = Flag(v["stretch"], line, "\"stretch\"");
        if (v.contains("fit")) d.fit = Flag(v["fit"], line, "\"fit\"");
        return d;
    }

    AnimateDef Animate(const json& v, int line) {
        AnimateDef d;
        std::string motion;
        if (v.is_string()) {
            motion = v.get<std::string>();
        } else if (v.is_object()) {
            Only(v, {"motion", "flow", "shown"}, line, "\"animate\"");
            // An object without "motion" gets "pop", so {"flow": true} is complete. The name then
            // goes through the same table as the plain string form.
            motion = Text(v.value("motion", json("pop")), line, "\"motion\"");
            if (v.contains("flow")) d.flow = Flag(v["flow"], line, "\"flow\"");
            if (v.contains("shown")) d.shown = Flag(v["shown"], line, "\"shown\"");
        } else {
            throw PanelFault{line, "\"animate\" is a motion or an object"};
        }
        using M = anim::PanelStyle::Motion;
        static const std::pair<const char*, M> kMotions[] = {
            {"fade", M::Fade},           {"pop", M::Pop},
            {"slideUp", M::SlideUp},     {"slideDown", M::SlideDown},
            {"slideLeft", M::SlideLeft}, {"slideRight", M::SlideRight}};
        auto it = std::find_if(std::begin(kMotions), std::end(kMotions),
                               [&](const auto& m) { return motion == m.first; });
        if (it == std::end(kMotions))
            throw PanelFault{line, "no motion \"" + motion +
                                       "\" (fade, pop, slideUp, slideDown, slideLeft, slideRight)"};
        d.style.motion = it->second;
        return d;
    }

    // Replaces every string "$param" by the parameter's value.
    static void Substitute(json& j, const json& params, int line) {
        // Only a string that starts with $ is replaced, and always as a whole: "$gap" becomes the
        // value, while "w - $gap" stays as written. Keys of objects are left alone.
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if (s.size() > 1 && s[0] == '$') {
                if (!params.contains(s.substr(1)))
                    throw PanelFault{line, "the shape has no parameter \"" + s.substr(1) + "\""};
                // The value keeps its JSON type, so a parameter can stand for a number, a list or
                // a whole object. It is not searched again for further parameters.
                j = params[s.substr(1)];
            }
        } else if (j.is_array() || j.is_object()) {
            for (auto& v : j) Substitute(v, params, line);
        }
    }

    // An element with "shape": the shape's element with its parameters filled in, the
    // instance's own fields over it and its children after the shape's.
    json Expand(const json& j, int line, std::optional<engine::Vec2> outer, engine::Vec2& size) {
        const std::string shapeName = Text(j["shape"], line, "\"shape\"");
        auto source = look_.shapeSources.find(shapeName);
        if (source == look_.shapeSources.end())
            throw PanelFault{line, "no shape \"" + shapeName + "\" in Shapes.json"};
        const json shape = json::parse(source->second);
        // The shape's "params" hold the default values and are also the list of names allowed in
        // "with"; the instance's values are written over them.
        json params = shape.value("params", json::object());
        if (j.contains("with")) {
            if (!j["with"].is_object()) throw PanelFault{line, "\"with\" must be an object"};
            for (auto it = j["with"].begin(); it != j["with"].end(); ++it) {
                if (!params.contains(it.key()))
                    throw PanelFault{
                        line, "shape \"" + shapeName + "\" has no parameter \"" + it.key() + "\""};
                params[it.key()] = it.value();
            }
        }
        json body = shape.value("element", json::object());
        // Must run before the instance's fields are merged, so that the shape's parameters fill
        // only what the shape itself wrote. For a shape used inside another, the outer pass has
        // already filled the inner "with", so its values arrive ready.
        Substitute(body, params, line);
        // The shape's own size is not known yet, so w and h here mean the enclosing shape's. The
        // instance's size wins over the shape's, and 100 by 100 is used when neither gives one.
        size = Pair(j.contains("size") ? j["size"] : body.value("size", json::array({100, 100})),
                    line, outer, "\"size\"");
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "shape" || it.key() == "with") continue;
            if (it.key() == "children") {
                if (!it.value().is_array()) throw PanelFault{line, "\"children\" must be a list"};
                json& kids = body["children"];
                if (!kids.is_array()) kids = json::array();
                for (json c : it.value()) {
                    // Element uses the mark to tell these children from the shape's own. An entry
                    // that is not an object is passed on unmarked, and Element reports it.
                    if (c.is_object()) c[kOwnMark] = true;
                    kids.push_back(std::move(c));
                }
            } else {
                // A field is replaced whole, not merged: an instance that gives "label" with just
                // a text loses the shape's font size and colour.
                body[it.key()] = it.value();
            }
        }
        // The size is written back as plain numbers because Element reads it again, by then with
        // the new size as w and h. In an outer shape 200 wide, "w / 2" is 100 here; left as text
        // it would be halved again to 50.
        body["size"] = json::array({size.x, size.y});
        return body;
    }

    // `written`: the element is in the panel file, not brought by a shape.
    ElementDef Element(const json& source, int parentLine, std::optional<engine::Vec2> shape,
                       bool written) {
        if (!source.is_object()) throw PanelFault{parentLine, "an element must be an object"};
        if (!source.contains("name") || !source["name"].is_string())
            throw PanelFault{parentLine, "an element without a \"name\""};
        ElementDef d;
        d.name = source["name"].get<std::string>();
        // Parts a shape brings are reported at the line of the shape's use.
        d.line = written ? LineOfName(d.name, parentLine) : parentLine;
        const int line = d.line;
        for (auto it = source.begin(); it != source.end(); ++it)
            if (!kElementKeys.contains(it.key()))
                throw PanelFault{line, "element \"" + d.name + "\" has no \"" + it.key() + "\""};

        json j = source;
        if (source.contains("shape")) {
            engine::Vec2 size;
            j = Expand(source, line, shape, size);
            shape = size;
        }
        if (j.contains("fill")) d.fill = Flag(j["fill"], line, "\"fill\"");
        if (j.contains("anchor")) d.anchor = Pair(j["anchor"], line, shape, "\"anchor\"");
        if (j.contains("anchorMax"))
            d.anchorMax = Pair(j["anchorMax"], line, shape, "\"anchorMax\"");
        // The pivot sits at the anchor unless the file says otherwise.
        d.pivot = j.contains("pivot") ? Pair(j["pivot"], line, shape, "\"pivot\"") : d.anchor;
        if (j.contains("at")) d.at = Pair(j["at"], line, shape, "\"at\"");
        if (j.contains("size")) d.size = Pair(j["size"], line, shape, "\"size\"");
        if (j.contains("larger")) {
            const json& g = j["larger"];
            if (!g.is_object()) throw PanelFault{line, "\"larger\" must be { \"at\", \"size\" }"};
            for (auto it = g.begin(); it != g.end(); ++it)
                if (it.key() != "at" && it.key() != "size")
                    throw PanelFault{line, "\"larger\" has no \"" + it.key() + "\""};
            if (g.contains("at")) d.largerAt = Pair(g["at"], line, shape, "\"larger\" \"at\"");
            if (g.contains("size"))
                d.largerSize = Pair(g["size"], line, shape, "\"larger\" \"size\"");
        }
        if (j.contains("rotation")) d.rotation = Number(j["rotation"], line, shape, "\"rotation\"");
        if (j.contains("active")) d.active = Flag(j["active"], line, "\"active\"");
        if (j.contains("overlap")) d.overlap = Flag(j["overlap"], line, "\"overlap\"");
        if (j.contains("outside")) d.outside = Flag(j["outside"], line, "\"outside\"");
        if (j.contains("image")) d.image = Image(j["image"], line);
        if (j.contains("label")) d.label = Label(j["label"], line, shape);
        if (j.contains("button")) d.button = Text(j["button"], line, "\"button\"");
        if (j.contains("toggle")) d.toggle = Text(j["toggle"], line, "\"toggle\"");
        if (j.contains("slider")) {
            const json& s = j["slider"];
            if (!s.is_object()) throw PanelFault{line, "\"slider\" must be an object"};
            Only(s, {"fill", "interactable", "value"}, line, "a slider");
            SliderDef sd;
            sd.fill = Text(s.value("fill", json("Fill")), line, "\"fill\"");
            if (s.contains("interactable"))
                sd.interactable = Flag(s["interactable"], line, "\"interactable\"");
            if (s.contains("value")) sd.value = Number(s["value"], line, shape, "\"value\"");
            d.slider = sd;
        }
        if (j.contains("stack")) d.stack = Stack(j["stack"], line, shape);
        if (j.contains("scroll")) {
            const json& s = j["scroll"];
            if (!s.is_object()) throw PanelFault{line, "\"scroll\" must be an object"};
            Only(s, {"pageWidth", "spacing", "startingPage"}, line, "a scroll list");
            ScrollDef sd;
            if (s.contains("pageWidth"))
                sd.pageWidth = Number(s["pageWidth"], line, shape, "\"pageWidth\"");
            if (s.contains("spacing"))
                sd.spacing = Number(s["spacing"], line, shape, "\"spacing\"");
            if (s.contains("startingPage"))
                sd.startingPage =
                    static_cast<int>(Number(s["startingPage"], line, shape, "\"startingPage\""));
            d.scroll = sd;
        }
        if (j.contains("template")) {
            d.rowTemplate = Flag(j["template"], line, "\"template\"");
            if (d.rowTemplate) d.active = false;
        }
        if (j.contains("animate")) d.animate = Animate(j["animate"], line);
        if (j.contains("children")) {
            if (!j["children"].is_array()) throw PanelFault{line, "\"children\" must be a list"};
            for (const json& c : j["children"]) {
                // A shape's optional part: "if": "$param" leaves it out when the parameter is
                // empty or false.
                if (c.is_object() && c.contains("if")) {
                    const json& cond = c["if"];
                    if (cond.is_null() || cond == false || cond == "" || cond == 0) continue;
                }
                const bool childWritten = source.contains("shape") ? c.contains(kOwnMark) : written;
                d.children.push_back(Element(c, line, shape, childWritten));
            }
        }
        if (d.slider && !FindElement(d.children, d.slider->fill))
            throw PanelFault{
                line, "slider \"" + d.name + "\" has no child \"" + d.slider->fill + "\" to fill"};
        return d;
    }

    // Held by reference, as is the look, so both must outlive the Reader.
    const std::string& text_;
    const Look& look_;
    std::size_t cursor_ = 0;
};

storage::TextRead ReadPanelText(const std::string& path) {
    return storage::ReadTextFile(path, storage::kPanelFileLimit);
}

std::string CannotRead(const std::string& path, const storage::TextRead& file) {
    return path + ":0: cannot be read (" + file.why + ")";
}

}  // namespace

// "ui/panels/Shop.json" gives "Shop". Only a forward slash separates folders, and a file called
// just ".json" keeps its name.
std::string PanelStem(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
    return name;
}

// Looks for the first step of the path at any depth, parents before their children, and for each
// later step only among direct children. "Shop/Title" finds a Title directly in some Shop,
// wherever that Shop is. The pointer leads into the given tree and is valid only while that stays
// unchanged; null means not found.
const ElementDef* FindElement(const std::vector<ElementDef>& elements, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const ElementDef& e : elements) {
        if (e.name == head) {
            // The rest of the path names children exactly.
            const ElementDef* at = &e;
            std::string_view rest =
                slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            while (at && !rest.empty()) {
                const std::size_t s = rest.find('/');
                const std::string_view step = rest.substr(0, s);
                const ElementDef* next = nullptr;
                // Among children of the same name the first one is followed.
                for (const ElementDef& c : at->children)
                    if (c.name == step && !next) next = &c;
                at = next;
                rest = s == std::string_view::npos ? std::string_view() : rest.substr(s + 1);
            }
            // A match whose remaining path fails does not end the search: it goes on into that
            // element's children and then its later siblings.
            if (at) return at;
        }
        if (const ElementDef* f = FindElement(e.children, path)) return f;
    }
    return nullptr;
}

// Does not throw for mistakes in the file that it checks; they end up in the look's error. Colours
// read before the mistake stay in the palette.
Look ParseLook(const std::string& text, const std::string& path) {
    Look look;
    look.path = path;
    try {
        const json j = ParsePanelJson(text);
        if (!j.is_object()) throw PanelFault{1, "the file must be one object"};
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "palette" && it.key() != "shapes")
                throw PanelFault{1, "no \"" + it.key() + "\" (palette, shapes)"};
        const json palette = j.value("palette", json::object());
        Reader reader(text, look);
        for (auto it = palette.begin(); it != palette.end(); ++it) {
            const std::string& hex =
                it.value().is_string() ? it.value().get_ref<const std::string&>() : std::string();
            char* end = nullptr;
            const unsigned long rgb =
                hex.size() == 7 && hex[0] == '#' ? std::strtoul(hex.c_str() + 1, &end, 16) : 0;
            // The end pointer is still null when the length or the # was wrong, since strtoul was
            // not called then. One test so covers both a bad form and a bad digit.
            if (end == nullptr || *end != '\0') {
                const std::size_t at = text.find("\"" + it.key() + "\"");
                throw PanelFault{LineOfByte(text, at == std::string::npos ? 0 : at),
                                 "colour \"" + it.key() + "\" must be \"#rrggbb\""};
            }
            look.palette[it.key()] = engine::Color::Hex(static_cast<std::uint32_t>(rgb));
        }
        // Shapes are kept as JSON text, and each use parses a fresh copy to fill in. Their
        // contents are not checked here, so a mistake inside a shape shows up only when a panel
        // uses it.
        const json shapes = j.value("shapes", json::object());
        for (auto it = shapes.begin(); it != shapes.end(); ++it)
            look.shapeSources[it.key()] = it.value().dump();
    } catch (const PanelFault& f) {
        look.error = path + ":" + std::to_string(f.line) + ": " + f.what;
    }
    return look;
}

Look ReadLook(const std::string& path) {
    const storage::TextRead file = ReadPanelText(path);
    if (!file.ok()) {
        Look look;
        look.path = path;
        look.error = CannotRead(path, file);
        return look;
    }
    return ParseLook(file.text, path);
}

// Reports a mistake through the error field, with the stem and path set in any case. The canvas,
// order and "in" may already be filled when an element turns out to be faulty.
PanelFile ParsePanel(const std::string& text, const std::string& path, const Look& look) {
    PanelFile p;
    p.path = path;
    p.stem = PanelStem(path);
    try {
        const json j = ParsePanelJson(text);
        if (!j.is_object()) throw PanelFault{1, "the file must be one object"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() != "canvas" && it.key() != "order" && it.key() != "in" &&
                it.key() != "elements" && it.key() != "shapes") {
                const std::size_t at = text.find("\"" + it.key() + "\"");
                throw PanelFault{LineOfByte(text, at),
                                 "no \"" + it.key() +
                                     "\" at the top (canvas, order, in, shapes, "
                                     "elements)"};
            }
        }
        if (!j.contains("canvas") || !j["canvas"].is_string())
            throw PanelFault{1, "the panel names its \"canvas\""};
        p.canvas = j["canvas"].get<std::string>();
        if (j.contains("order")) {
            if (!j["order"].is_number_integer())
                throw PanelFault{1, "\"order\" must be a whole number"};
            p.order = j["order"].get<int>();
        }
        if (j.contains("in")) {
            if (!j["in"].is_string()) throw PanelFault{1, "\"in\" must be a string"};
            p.in = j["in"].get<std::string>();
        }
        // Shapes of the file's own, beside the shared ones.
        Look withOwn = look;
        // The file's shapes go into a copy, so they replace shared ones of the same name for this
        // panel only and do not leak into the next.
        if (j.contains("shapes")) {
            if (!j["shapes"].is_object()) throw PanelFault{1, "\"shapes\" must be an object"};
            for (auto it = j["shapes"].begin(); it != j["shapes"].end(); ++it)
                withOwn.shapeSources[it.key()] = it.value().dump();
        }
        // The line of the list serves as a fallback for elements that have none of their own. A
        // panel without "elements" is valid and simply empty.
        const std::size_t at = text.find("\"elements\"");
        p.elements = Reader(text, withOwn)
                         .Elements(j.value("elements", json::array()),
                                   at == std::string::npos ? 1 : LineOfByte(text, at));
    } catch (const PanelFault& f) {
        // A faulty panel has no elements at all, never just the part before the mistake.
        p.elements.clear();
        p.error = path + ":" + std::to_string(f.line) + ": " + f.what;
    }
    return p;
}

PanelFile ReadPanel(const std::string& path, const Look& look) {
    const storage::TextRead file = ReadPanelText(path);
    if (!file.ok()) {
        PanelFile p;
        p.path = path;
        p.stem = PanelStem(path);
        p.error = CannotRead(path, file);
        return p;
    }
    return ParsePanel(file.text, path, look);
}

}  // namespace content::panels
