// A copy of a template or of a scene's subtree must never point back into the original: every
// handle that pointed inside the copied subtree points at the copy afterwards. The check reads
// every field of every copied component as raw memory, so it finds a handle that a component
// forgot to remap without being told which fields hold handles.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "content/Templates.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Scenes.h"
#include "host/uikit/Button.h"
#include "tests/scenes/SceneFixture.h"

namespace {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    constexpr std::string_view kAnonymous = "(anonymous namespace)::";
    if (out.starts_with(kAnonymous)) out.erase(0, kAnonymous.size());
    return out;
}

// A handle in a copy that still points into the original.
struct Finding {
    std::string path;       // of the copied object
    std::string component;  // the copy's component that holds the handle
    bool inList = false;    // in a list the component owns, rather than in a field
    std::size_t at = 0;     // byte offset in the component or in the list
    std::string target;     // the type of what it points at ("object" for a scene object)
    std::string targetPath;
    bool declared = false;  // the component's Handles visits the field

    std::string Describe() const {
        return path + ": " + component + (inList ? " (in a list)" : "") + " at byte " +
               std::to_string(at) + (declared ? " (declared in Handles)" : " (not in Handles)") +
               " still points at the original's " + target + " on " + targetPath;
    }
};

// What each target of the original tree is, and where.
class OriginalTree {
  public:
    struct Where {
        std::string type;
        std::string path;
    };
    explicit OriginalTree(const engine::SceneObject& root) { Collect(root, root.name); }
    const Where* Find(const engine::Tracked* t) const {
        auto it = where_.find(t);
        return it == where_.end() ? nullptr : &it->second;
    }

  private:
    void Collect(const engine::SceneObject& o, const std::string& path) {
        where_[&o] = {"object", path};
        for (const auto& c : o.components()) where_[c.get()] = {TypeName(typeid(*c)), path};
        for (std::size_t i = 0; i < o.childCount(); ++i)
            Collect(o.child(i), path + "/" + o.child(i).name);
    }
    std::unordered_map<const engine::Tracked*, Where> where_;
};

// Where the handle fields a component declares in Handles sit.
class DeclaredFields final : public engine::HandleVisitor {
  public:
    bool Has(const void* field) const {
        return std::find(fields_.begin(), fields_.end(), field) != fields_.end();
    }

  protected:
    engine::Tracked* Visit(const void* field, engine::Tracked* target) override {
        fields_.push_back(field);
        return target;
    }

  private:
    std::vector<const void*> fields_;
};

// A handle is two 32-bit words, slot and generation; a copied one that was not remapped still
// holds the original's. Lists of handles live on the heap: a vector is found as three pointers
// (begin < end, capacity at the end in a fresh copy) that differ between copy and original
// while the lengths agree, and its elements are read the same way.
class CopyScan {
  public:
    CopyScan(const OriginalTree& original, std::vector<Finding>& out)
        : original_(original), out_(out) {}

    void Tree(const engine::SceneObject& copy, const engine::SceneObject& source,
              const std::string& path) {
        for (std::size_t i = 0; i < copy.components().size(); ++i) {
            const engine::Component& c = *copy.components()[i];
            const engine::Component& o = *source.components()[i];
            const auto* cb = static_cast<const unsigned char*>(dynamic_cast<const void*>(&c));
            const auto* ob = static_cast<const unsigned char*>(dynamic_cast<const void*>(&o));
            path_ = path;
            component_ = TypeName(typeid(c));
            declared_ = DeclaredFields();
            const_cast<engine::Component&>(c).Handles(declared_);
            Bytes(cb, ob, c.TypeSize(), 0);
        }
        for (std::size_t i = 0; i < copy.childCount(); ++i)
            Tree(copy.child(i), source.child(i), path + "/" + copy.child(i).name);
    }

  private:
    template <class T>
    static T Read(const unsigned char* p) {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    void Bytes(const unsigned char* copy, const unsigned char* source, std::size_t size,
               int depth) {
        for (std::size_t at = 0; at + 8 <= size; at += 4) {
            const auto index = Read<std::uint32_t>(copy + at);
            const auto generation = Read<std::uint32_t>(copy + at + 4);
            if (generation == 0 || index != Read<std::uint32_t>(source + at) ||
                generation != Read<std::uint32_t>(source + at + 4))
                continue;
            if (const auto* where = original_.Find(engine::detail::Resolve(index, generation)))
                out_.push_back({path_, component_, depth > 0, at, where->type, where->path,
                                declared_.Has(copy + at)});
        }
        if (depth >= 3) return;
        for (std::size_t at = 0; at + 24 <= size; at += 8) {
            const auto b = Read<std::uintptr_t>(copy + at), e = Read<std::uintptr_t>(copy + at + 8),
                       c = Read<std::uintptr_t>(copy + at + 16);
            const auto ob = Read<std::uintptr_t>(source + at),
                       oe = Read<std::uintptr_t>(source + at + 8),
                       oc = Read<std::uintptr_t>(source + at + 16);
            // A copied vector holds exactly its elements: its capacity ends where they do.
            const bool list = b != 0 && ob != 0 && b != ob && b < e && e == c && ob < oe &&
                              oe <= oc && e - b == oe - ob && e - b <= (1u << 20) && b % 4 == 0 &&
                              ob % 4 == 0;
            if (list)
                Bytes(reinterpret_cast<const unsigned char*>(b),
                      reinterpret_cast<const unsigned char*>(ob), e - b, depth + 1);
        }
    }

    const OriginalTree& original_;
    std::vector<Finding>& out_;
    std::string path_, component_;
    DeclaredFields declared_;
};

// Handles a copy keeps pointing at the original on purpose: the copy's component, whether the
// handle sits in one of its lists, the target's type ("*": any), and why.
struct Kept {
    const char* component;
    bool inList;
    const char* target;
    const char* why;
};
constexpr Kept kKept[] = {
    {"uikit::Button", true, "*",
     "a panel button runs its scene's operation by name: the operation belongs to the scene, "
     "not to the button's subtree (the bound form of OnClick is remapped; its own test below)"},
};

bool IsKept(const Finding& f) {
    for (const Kept& k : kKept)
        if (f.component == k.component && f.inList == k.inList &&
            (std::string_view(k.target) == "*" || f.target == k.target))
            return true;
    return false;
}

std::string Join(const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings) out += "  " + f.Describe() + "\n";
    return out;
}

class CopiesTest : public scenetest::SceneFixture {
  protected:
    // Copies `source` under an inactive holder (so the copy runs no moments), reads it, and
    // throws it away.
    std::vector<Finding> CopyOf(const engine::SceneObject& source) {
        engine::SceneObject& holder = e().CreateObject("CopyCheck");
        holder.SetActive(false);
        const OriginalTree original(source);
        engine::SceneObject& copy = e().Copy(source, &holder);
        std::vector<Finding> found;
        CopyScan(original, found).Tree(copy, source, source.name);
        e().DestroyNow(holder);
        return found;
    }
};

// True when no component of the subtree has had its created moment: the subtree is as its
// builder made it, and the game may copy it as a row.
bool Untouched(const engine::SceneObject& o) {
    for (const auto& c : o.components())
        if (c->created()) return false;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (!Untouched(o.child(i))) return false;
    return true;
}

void CollectUntouched(const engine::SceneObject& o, std::vector<const engine::SceneObject*>& out) {
    if (!o.activeInHierarchy() && Untouched(o)) {
        out.push_back(&o);
        return;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) CollectUntouched(o.child(i), out);
}

// Templates, and in every scene each inactive subtree that no moment has touched yet (the rows
// that lists copy, the popups and screens that wait to be shown): handles a moment fills in
// are found again by the copy's own moments, the ones a builder sets must be remapped.
TEST_F(CopiesTest, CopiesOfEveryTemplateAndSceneTreePointOnlyAtThemselves) {
    std::vector<Finding> faults;
    int copies = 0;
    auto check = [&](const engine::SceneObject& source) {
        for (Finding& f : CopyOf(source))
            if (!IsKept(f)) faults.push_back(std::move(f));
        ++copies;
    };
    for (int i = 0; i < e().scenes().count(); ++i) {
        const std::string name = e().scenes().NameAt(i);
        ASSERT_TRUE(e().scenes().LoadNow(name)) << name;
        std::vector<const engine::SceneObject*> subtrees;
        for (std::size_t r = 0; r < e().rootCount(); ++r) CollectUntouched(e().root(r), subtrees);
        for (const engine::SceneObject* subtree : subtrees) check(*subtree);
    }
    // The game scene has made the templates by now.
    const content::Templates& templates = content::TemplatesFor(e());
    ASSERT_GT(templates.size(), 0u);
    for (const std::string& name : templates.Names()) check(*templates.Find(name));

    EXPECT_GT(copies, static_cast<int>(templates.size()));  // the scenes' subtrees too
    EXPECT_TRUE(faults.empty()) << faults.size() << " handle(s) in copies point back at the "
                                << "original (a field missing from Handles?):\n"
                                << Join(faults);
}

// The scan on a small tree made for it: a handle left out of Handles is found, in a
// field and in a list; remapped ones, ones outside the tree and a button bound to a component
// of the tree are not.
struct Linked : engine::ComponentOf<Linked> {
    engine::Handle<engine::SceneObject> remapped;
    engine::Handle<engine::SceneObject> forgotten;
    std::vector<engine::Handle<engine::SceneObject>> forgottenList;
    engine::Handle<engine::SceneObject> outside;
    void Poke() {}
    void Handles(engine::HandleVisitor& map) override { map(remapped); }
};

TEST_F(CopiesTest, TheScanFindsAForgottenHandleInAFieldAndInAList) {
    engine::SceneObject& elsewhere = e().CreateObject("Elsewhere");
    engine::SceneObject& root = e().CreateObject("Root");
    root.SetActive(false);
    engine::SceneObject& child = e().CreateObject("Child", &root);
    auto& linked = root.AddComponent<Linked>();
    linked.remapped = &child;
    linked.forgotten = &child;
    linked.forgottenList = {&root, &child};
    linked.outside = &elsewhere;
    child.AddComponent<uikit::Button>().OnClick(linked, &Linked::Poke);

    const std::vector<Finding> found = CopyOf(root);

    ASSERT_EQ(found.size(), 3u) << Join(found);
    struct Expected {
        bool inList;
        const char* targetPath;
    };
    const Expected expected[] = {{false, "Root/Child"}, {true, "Root"}, {true, "Root/Child"}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(found[i].Describe());
        EXPECT_EQ(found[i].path, "Root");
        EXPECT_EQ(found[i].component, "Linked");
        EXPECT_EQ(found[i].inList, expected[i].inList);
        EXPECT_EQ(found[i].target, "object");
        EXPECT_EQ(found[i].targetPath, expected[i].targetPath);
        EXPECT_FALSE(found[i].declared);
    }
}

}  // namespace
