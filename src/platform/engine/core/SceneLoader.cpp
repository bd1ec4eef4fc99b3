/*
 * Turns JSON documents into live scenes and into copies of templates. Reading comes first: a file
 * is parsed and its includes are spliced in, so the builder sees one JSON tree. Building walks
 * that tree depth first; an instance node is expanded into a plain object, then the scene object
 * is made, its members set, its components added and its children built the same way. References
 * between objects are only queued on the way and are looked up once the whole tree stands.
 * Building and lookup run inside one build batch of the scene, so nothing wakes with its
 * references unset.
 */
#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <exception>
#include <fstream>
#include <sstream>

#include <engine/core/Fields.h>
#include <engine/core/JsonText.h>
#include <engine/core/JsonTypes.h>
#include <engine/core/SceneError.h>
#include <engine/core/SceneLoader.h>

namespace engine {

namespace {
using nlohmann::json;
namespace fs = std::filesystem;

// Nesting of one document with everything it includes: deep enough for any authored scene, shallow
// enough that building the objects cannot overflow the stack.
constexpr int kMaxDepth = 200;
// Includes read for one document: a file may be included many times, but not so many that a few
// files including each other twice over blow up into millions of copies.
constexpr int kMaxIncludes = 1000;
// Positions (world or canvas units), rotations (degrees) and scales of authored objects.
constexpr float kMaxPlacement = 1e6f;
// Template instances inside template instances, however they are authored.
constexpr int kMaxInstanceDepth = 32;

// The files being read, outermost first, so a file that includes itself (directly or through others)
// is refused instead of recursing without end.
struct Includes {
  // Entries are compared by equality, so they are canonical paths wherever the file system can
  // give one.
  std::vector<fs::path> chain;
  // Never goes down, unlike the chain: one file included twice side by side counts twice. The
  // outermost file counts as well.
  int read = 0;
};

json ReadIncluding(const fs::path& file, Includes& includes, int depth);

// Works in place. `depth` is the number of levels above `node`, counted through the including
// files too.
void ResolveIncludes(json& node, const fs::path& file, Includes& includes, int depth) {
  if (node.is_object()) {
    // Only an object with this single key is an include. With a second key beside it, it is
    // ordinary data and is walked like any other object.
    if (node.size() == 1 && node.contains("$include")) {
      if (!node["$include"].is_string()) throw SceneError(file.string() + ": \"$include\" needs a file name");
      node = ReadIncluding(file.parent_path() / node["$include"].get<std::string>(), includes, depth);
      return;
    }
    for (auto& [key, value] : node.items()) ResolveIncludes(value, file, includes, depth + 1);
  } else if (node.is_array()) {
    for (auto& value : node) ResolveIncludes(value, file, includes, depth + 1);
  }
}

// The returned document has its own includes resolved already, so the caller does not walk it
// again.
json ReadIncluding(const fs::path& file, Includes& includes, int depth) {
  std::error_code ec;
  // Two spellings of one file, such as "a/../b.json" and "b.json", must give the same key, or the
  // check for a file including itself would miss the second.
  fs::path key = fs::weakly_canonical(file, ec);
  if (ec) key = file;
  // The chain holds only files still being resolved, so including a file twice in a row passes,
  // while reaching it from within itself is refused.
  for (const auto& open : includes.chain)
    if (open == key) {
      std::string through;
      for (const auto& f : includes.chain) through += f.filename().string() + " -> ";
      throw SceneError(
          fmt::format("{}: includes itself ({}{})", file.string(), through, file.filename().string()));
    }
  if (++includes.read > kMaxIncludes)
    throw SceneError(fmt::format("{}: more than {} includes in one document", file.string(), kMaxIncludes));
  // Some systems let a stream open on a folder; without this test the failure would show up later
  // as bad JSON.
  if (fs::is_directory(file, ec)) throw SceneError(file.string() + ": is a folder, not a file");
  std::ifstream in(file);
  if (!in) throw SceneError(file.string() + ": cannot open the file");
  std::stringstream text;
  text << in.rdbuf();
  json doc;
  try {
    // The parser gets only the levels that are left: an include found at depth 5 may nest 195
    // deep, so the spliced document stays within the limit.
    doc = JsonText::Parse(text.str(), kMaxDepth - depth);
  } catch (const JsonText::Error& e) {
    throw SceneError(fmt::format("{}: not valid JSON ({})", file.string(), e.what()));
  }
  includes.chain.push_back(key);
  ResolveIncludes(doc, file, includes, depth);
  includes.chain.pop_back();
  return doc;
}

// Checks the half-open range [from, to): a letter or underscore, then letters, digits or
// underscores. An empty range is no name, and "$5" stays plain text.
bool IsParameterName(const std::string& s, std::size_t from, std::size_t to) {
  // The cast matters: isalpha is undefined for a negative char, which bytes beyond ASCII can be.
  if (from >= to || !(std::isalpha(static_cast<unsigned char>(s[from])) || s[from] == '_')) return false;
  for (std::size_t i = from; i < to; ++i)
    if (!(std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) return false;
  return true;
}

// The result refers into `with`, so it holds only as long as that object does.
const json& Parameter(const json& with, const std::string& name, const std::string& where) {
  auto it = with.find(name);
  if (it == with.end()) throw SceneError(where + ": the template needs \"" + name + "\" in \"with\"");
  return *it;
}

// About the memory a JSON value takes, for the expansion limit.
std::size_t ApproxBytes(const json& node) {
  // An estimate that only has to grow with the real size: {"a": "xyz"} counts 16 for the object,
  // 17 for the key and 19 for the text, 52 in all.
  constexpr std::size_t kNode = 16;
  if (node.is_string()) return kNode + node.get_ref<const std::string&>().size();
  if (node.is_object()) {
    std::size_t bytes = kNode;
    for (auto it = node.begin(); it != node.end(); ++it) bytes += kNode + it.key().size() + ApproxBytes(*it);
    return bytes;
  }
  if (node.is_array()) {
    std::size_t bytes = kNode;
    for (const auto& value : node) bytes += ApproxBytes(value);
    return bytes;
  }
  return kNode;
}

// Puts the instance's parameters into a copy of the template; `charge` is told each copy's size first.
void Substitute(json& node, const json& with, const std::string& where,
                const std::function<void(std::size_t)>& charge) {
  if (node.is_object() || node.is_array()) {
    // Walks values only, so a "$name" used as an object key is left as it is.
    for (auto& value : node) Substitute(value, with, where, charge);
    return;
  }
  if (!node.is_string()) return;
  const std::string text = node.get<std::string>();
  // A text that is nothing but a parameter keeps the value's type: with index 1, "$index" becomes
  // the number 1 and not "1". The value put in is not searched for parameters again.
  if (text.size() > 1 && text[0] == '$' && IsParameterName(text, 1, text.size())) {
    const json& value = Parameter(with, text.substr(1), where);
    charge(ApproxBytes(value));
    node = value;
    return;
  }
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = text.find("${", at);
    const std::size_t close = open == std::string::npos ? open : text.find('}', open);
    // The first "${" without a closing brace or a proper name ends the search, and the rest of the
    // text is kept as written.
    if (close == std::string::npos || !IsParameterName(text, open + 2, close)) break;
    const json& value = Parameter(with, text.substr(open + 2, close - open - 2), where);
    // A string goes in without its quotes; any other value goes in as its JSON text.
    const std::string piece = value.is_string() ? value.get<std::string>() : value.dump();
    charge(open - at + piece.size());
    out += text.substr(at, open - at) + piece;
    // With n = 3, "icon_${n}_big" gives "icon_3" in the first round and `at` moves to 9; the last
    // line then appends "_big".
    at = close + 1;
  }
  // When nothing was replaced, `at` is still 0 and the node keeps its text.
  if (at > 0) node = out + text.substr(at);
}

// Lays `over` onto `base`: components match by type (`typeOf` knows a styled one's), children by name,
// other keys are replaced.
void Merge(json& base, const json& over, const std::function<json(const json&)>& typeOf) {
  for (auto it = over.begin(); it != over.end(); ++it) {
    const bool components = it.key() == "components";
    // Lists are matched item by item only when both sides hold one. Indexing a key that `base`
    // lacks adds a null there, which is no list, so such a key is simply copied.
    if (!(components || it.key() == "children") || !it->is_array() || !base[it.key()].is_array()) {
      base[it.key()] = *it;
      continue;
    }
    json& list = base[it.key()];
    const char* id = components ? "type" : "name";
    std::vector<bool> taken(list.size(), false);
    for (const json& item : *it) {
      bool merged = false;
      for (std::size_t i = 0; i < list.size() && !merged && item.is_object(); ++i) {
        if (taken[i] || !list[i].is_object()) continue;
        const json mine = components ? typeOf(list[i]) : list[i].value(id, json());
        const json theirs = components ? typeOf(item) : item.value(id, json());
        if (theirs.is_null() || mine != theirs) continue;
        taken[i] = merged = true;
        if (components)
          for (auto f = item.begin(); f != item.end(); ++f) list[i][f.key()] = *f;
        else
          Merge(list[i], item, typeOf);
      }
      if (!merged) list.push_back(item);
    }
  }
}

// Ends a build batch, also when loading fails half way: then what it made is never woken.
struct BuildGuard {
  Scene& scene;
  // Compared with the count at the end, so only an exception thrown during this build abandons it,
  // not one that was already unwinding when the guard was made.
  int unwinding = std::uncaught_exceptions();
  explicit BuildGuard(Scene& s) : scene(s) { scene.BeginBuild(); }
  ~BuildGuard() {
    if (std::uncaught_exceptions() > unwinding)
      scene.AbandonBuild();
    else
      scene.EndBuild();
  }
};
}  // namespace

// Each call starts a fresh chain and count, so the include limit holds per document.
json SceneLoader::ReadJsonFile(const std::filesystem::path& file) {
  Includes includes;
  return ReadIncluding(file, includes, 0);
}

// One loader serves one load or one copy; its limits and its queue of references start empty.
SceneLoader::SceneLoader(Scene& scene, const ComponentRegistry& registry, std::string source)
    : scene_(scene), registry_(registry), source_(std::move(source)) {}

std::unique_ptr<Scene> SceneLoader::LoadFile(Engine& engine, const std::filesystem::path& file,
                                             int buildIndex, const ComponentRegistry& registry) {
  return LoadJson(engine, ReadJsonFile(file), file.string(), buildIndex, registry);
}

std::unique_ptr<Scene> SceneLoader::LoadJson(Engine& engine, const json& doc, const std::string& source,
                                             int buildIndex, const ComponentRegistry& registry) {
  if (!doc.is_object()) throw SceneError(source + ": a scene file holds one JSON object");
  if (doc.contains("name") && !doc["name"].is_string())
    throw SceneError(source + ": \"name\" must be a text");
  // A scene without a name is called after its source, which LoadFile sets to the file path.
  auto scene = std::make_unique<Scene>(engine, doc.value("name", source), buildIndex);
  // The scene keeps only the pointer, so the registry must outlive it.
  scene->SetRegistry(&registry);
  if (doc.contains("layers")) {
    std::vector<std::string> layers;
    try {
      layers = doc["layers"].get<std::vector<std::string>>();
    } catch (const json::exception&) {
      throw SceneError(source + ": \"layers\" must be a list of names");
    }
    if (layers.empty() || layers[0] != "Default")
      throw SceneError(source + ": the first layer must be \"Default\"");
    if (layers.size() > 32) throw SceneError(source + ": at most 32 layers");
    scene->SetLayers(std::move(layers));
  }
  if (doc.contains("settings")) scene->SetSettings(doc["settings"]);

  SceneLoader loader(*scene, registry, source);
  if (doc.contains("templates")) {
    if (!doc["templates"].is_object()) throw SceneError(source + ": \"templates\" must be an object");
    // Copied into shared ownership, because `doc` belongs to the caller and may go away first.
    loader.templates_ = SceneScopes(std::make_shared<const json>(doc["templates"]));
  }
  if (doc.contains("styles")) {
    if (!doc["styles"].is_object()) throw SceneError(source + ": \"styles\" must be an object");
    loader.styles_ = SceneStyles(std::make_shared<const json>(doc["styles"]));
  }
  {
    // The inner block ends the batch before the scene is returned. On an exception the guard goes
    // first and the scene after it, so the guard's reference stays good.
    BuildGuard guard(*scene);
    try {
      if (doc.contains("objects")) {
        if (!doc["objects"].is_array()) throw SceneError(source + ": \"objects\" must be a list");
        for (const auto& node : doc["objects"]) loader.BuildObject(node, nullptr, source);
      }
      // Runs after the last object is built, so a reference may name an object that comes later in
      // the file, and before the guard ends the batch.
      loader.ResolveAll();
    } catch (const json::exception& e) {
      // A value of the wrong type where no member has a message of its own.
      throw SceneError(fmt::format("{}: {}", source, e.what()));
    }
  }
  return scene;
}

SceneObject& SceneLoader::Instantiate(Scene& scene, const Prefab& prefab, SceneObject* parent,
                                      const ComponentRegistry& registry) {
  if (!prefab) throw SceneError("instantiating an empty template");
  SceneLoader loader(scene, registry, prefab.source);
  loader.templates_ = SceneScopes(prefab.templates);
  loader.styles_ = SceneStyles(prefab.styles);
  BuildGuard guard(scene);
  // The first object made is the root, also when its tree fails half way: a failed copy leaves nothing.
  try {
    SceneObject& root = loader.BuildObject(*prefab.node, parent, prefab.source);
    // Serves "./" references made outside any nested instance; it is needed only once the lookup
    // starts.
    loader.treeRoot_ = &root;
    loader.ResolveAll();
    return root;
  } catch (const json::exception& e) {
    // Null if the failure came before any object existed, for example on an unknown template name.
    // The exception then leaves the function, so the guard abandons the batch.
    if (loader.firstMade_) scene.Destroy(loader.firstMade_);
    throw SceneError(fmt::format("{}: {}", prefab.source, e.what()));
  } catch (...) {
    if (loader.firstMade_) scene.Destroy(loader.firstMade_);
    throw;
  }
}

void SceneLoader::Charge(std::size_t bytes, const std::string& where) {
  // Adds up over the whole load and never goes down when a copy is freed, so it bounds the copying
  // work as well as the memory.
  expandedBytes_ += static_cast<long long>(bytes);
  if (expandedBytes_ > kMaxExpandedBytes)
    throw SceneError(
        fmt::format("{}: the scene's templates expand past {} MB", where, kMaxExpandedBytes >> 20));
}

json SceneLoader::Expand(const json& instance, const std::string& where) {
  Charge(ApproxBytes(instance), where);
  json node = instance;
  // A template may itself be made from another: expand until the root is a plain object.
  for (int depth = 0; node.is_object() && node.contains("template"); ++depth) {
    // Seventeen rounds pass, depth 0 to 16. This also stops a template whose own root names
    // itself.
    if (depth > 16) throw SceneError(where + ": templates nest too deeply");
    if (!node["template"].is_string()) throw SceneError(where + ": \"template\" needs a template name");
    const std::string name = node["template"].get<std::string>();
    const json* found = templates_.Find(name);
    if (!found || !found->is_object()) throw SceneError(where + ": no template named \"" + name + "\"");
    // Static, so that the reference below has something lasting to refer to when the instance
    // gives no parameters.
    static const json kNoParameters = json::object();
    const json& with = node.contains("with") ? node["with"] : kNoParameters;
    if (!with.is_object()) throw SceneError(where + ": \"with\" must be an object of parameters");
    const std::string at = where + ", template \"" + name + "\"";
    Charge(ApproxBytes(*found), at);
    json made = *found;
    // Done before the merge, so the instance's own overrides are not searched for this template's
    // parameters.
    Substitute(made, with, at, [&](std::size_t bytes) { Charge(bytes, at); });
    // Erased only now because `with` refers into the node. Left in place, the name would be merged
    // back over the copy and the same template expanded again.
    node.erase("template");
    node.erase("with");
    Merge(made, node, [&](const json& component) { return styles_.TypeOf(component); });
    // If the template is itself made from another, its "template" and "with" survive in the copy
    // and drive the next round.
    node = std::move(made);
  }
  return node;
}

SceneObject& SceneLoader::BuildObject(const json& node, SceneObject* parent, const std::string& where) {
  // An object's own "templates" and "styles" serve its subtree.
  struct Scoped {
    SceneScopes* scopes = nullptr;
    // Leaves the scope on every way out, exceptions included. The pointer stays null when the
    // object had no such key.
    ~Scoped() {
      if (scopes) scopes->Leave();
    }
  } templateScope, styleScope;
  auto enter = [&](const char* key, SceneScopes& scopes, Scoped& scoped) {
    if (!node.is_object() || !node.contains(key)) return;
    if (!node[key].is_object()) throw SceneError(where + ": \"" + key + "\" must be an object");
    scopes.Enter(&node[key]);
    // Set only after Enter has returned, so each Leave has its Enter.
    scoped.scopes = &scopes;
  };
  enter("templates", templates_, templateScope);
  enter("styles", styles_, styleScope);
  if (!node.is_object() || !node.contains("template")) return BuildNode(node, parent, where, false);
  // A template that holds an instance of itself would never end.
  if (instanceDepth_ >= kMaxInstanceDepth) throw SceneError(where + ": templates nest too deeply");
  // Counts the instances open on the way down, not those side by side. Expand limits templates
  // chained on one node; this limits instances found among the children.
  ++instanceDepth_;
  struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
  } depthGuard{instanceDepth_};
  const std::string at = where + ", template \"" + node["template"].get<std::string>() + "\"";
  // The expanded node is a temporary that lives until BuildNode returns, which covers the building
  // of its whole subtree.
  return BuildNode(Expand(node, where), parent, at, true);
}

SceneObject& SceneLoader::BuildNode(const json& node, SceneObject* parent, const std::string& where,
                                    bool instance) {
  if (!node.is_object() || !node.contains("name") || !node["name"].is_string())
    throw SceneError(where + ": every object needs a \"name\"");
  const std::string name = node["name"].get<std::string>();
  // Counted before the object is made, so exactly kMaxObjects can be built.
  if (++objects_ > kMaxObjects)
    throw SceneError(fmt::format("{}: the scene builds more than {} objects", where, kMaxObjects));
  SceneObject& obj = scene_.CreateObject(name, parent);
  if (!firstMade_) firstMade_ = &obj;
  // Puts the enclosing instance's root back on the way out: after a button instance inside a row
  // instance, "./Icon" in the row's next child starts at the row again.
  struct RootGuard {
    SceneObject*& root;
    SceneObject* outer;
    ~RootGuard() { root = outer; }
  } rootGuard{instanceRoot_, instanceRoot_};
  if (instance) instanceRoot_ = &obj;
  const std::string here = source_ + ": object \"" + obj.Path() + "\"";
  // Each member names itself in the message when its value is of the wrong form.
  auto read = [&](const char* key, auto apply) {
    // A missing key leaves the object's own default. A SceneError thrown by `apply` passes through
    // with its own message.
    if (!node.contains(key)) return;
    try {
      apply(node[key]);
    } catch (const json::exception& e) {
      throw SceneError(fmt::format("{}: \"{}\": {}", here, key, e.what()));
    }
  };
  // Bounded so that a body made from the object gets numbers physics can work with.
  auto placed = [&](const char* key, Vector3 v) {
    for (const float c : {v.x, v.y, v.z})
      if (std::fabs(c) > kMaxPlacement)
        throw SceneError(fmt::format("{}: \"{}\" holds {}, beyond {:g}", here, key, c, kMaxPlacement));
    return v;
  };
  read("active", [&](const json& v) { obj.SetActive(v.get<bool>()); });
  read("layer", [&](const json& v) {
    const int layer = scene_.LayerIndex(v.get<std::string>());
    if (layer < 0) throw SceneError(here + ": unknown layer \"" + v.get<std::string>() + "\"");
    obj.layer = layer;
  });
  read("position",
       [&](const json& v) { obj.transform().localPosition = placed("position", v.get<Vector3>()); });
  read("rotation", [&](const json& v) {
    // The single angle travels through a vector only to share the range check.
    obj.transform().localRotation = placed("rotation", {FloatFromJson(v), 0.0f, 0.0f}).x;
  });
  read("scale", [&](const json& v) {
    const Vector3 s = placed("scale", v.get<Vector3>());
    // Two numbers are enough: [2, 3] becomes {2, 3, 1}, so an omitted depth never scales by
    // another value.
    obj.transform().localScale = {s.x, s.y, v.size() > 2 ? s.z : 1.0f};
  });
  if (node.contains("components")) {
    if (!node["components"].is_array()) throw SceneError(here + ": \"components\" must be a list");
    for (const auto& authored : node["components"]) {
      if (!authored.is_object()) throw SceneError(here + ": every component needs a \"type\"");
      const auto styled = styles_.Apply(authored, here);
      // May refer into `styled`, which therefore has to live as long as `cj` and the fields read
      // from it.
      const json& cj = styled ? *styled : authored;
      // Checked after the style is laid under, since the type may come from there.
      if (!cj.contains("type") || !cj["type"].is_string())
        throw SceneError(here + ": every component needs a \"type\" (its own or its style's)");
      const std::string type = cj["type"].get<std::string>();
      const auto* factory = registry_.Find(type);
      if (!factory) throw SceneError(here + ": unknown component type \"" + type + "\"");
      Component& c = (*factory)(obj);
      const std::string component = here + ", component " + type;
      // Gets the loader as well, so that a field naming another object can be queued through
      // Defer.
      Fields fields(cj, *this, component);
      try {
        c.Deserialize(fields);
      } catch (const json::exception& e) {
        throw SceneError(fmt::format("{}: {}", component, e.what()));
      }
    }
  }
  if (node.contains("children")) {
    if (!node["children"].is_array()) throw SceneError(here + ": \"children\" must be a list");
    // Goes through BuildObject, so a child may itself be an instance or bring its own templates
    // and styles.
    for (const auto& child : node["children"]) BuildObject(child, &obj, here);
  }
  return obj;
}

// The instance root is stored now, because by the time ResolveAll runs the member has gone back to
// its outer value.
void SceneLoader::Defer(std::string path, std::string where, const char* key,
                        std::function<bool(SceneObject*)> set) {
  pending_.push_back({std::move(path), std::move(where), key, std::move(set), instanceRoot_});
}

void SceneLoader::ResolveAll() {
  for (auto& ref : pending_) {
    SceneObject* target = nullptr;
    // With neither base, as for a plain object of a scene file, "./" paths start at the scene's
    // roots and "." finds nothing, which is an error.
    SceneObject* base = ref.base ? ref.base : treeRoot_;
    if (ref.path == ".") {
      target = base;
    } else if (ref.path.rfind("./", 0) == 0) {
      target = base ? base->FindChild(ref.path.substr(2)) : scene_.Find(ref.path.substr(2));
    } else {
      // A path without "./" is looked up from the scene's roots, even when it was written inside
      // an instance.
      target = scene_.Find(ref.path);
    }
    if (!target)
      throw SceneError(ref.where + ", field \"" + ref.key + "\": no object at path \"" + ref.path + "\"");
    if (!ref.set(target))
      throw SceneError(ref.where + ", field \"" + ref.key + "\": the object at \"" + ref.path +
                       "\" has no component of the expected type");
  }
  pending_.clear();
}

}  // namespace engine
