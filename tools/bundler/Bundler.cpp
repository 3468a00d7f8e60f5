/*
 * Turns a layout file and a content folder into zip bundles plus one manifest zip. PackBundles
 * drives it: ReadLayout checks the whole layout before anything is written, then each bundle, in
 * layout order, gathers its files with Collect, claims them in a shared file-to-bundle map and
 * goes out through a ZipWriter. Claims are first come, first served, so the layout order decides
 * where a file lands. The helpers report trouble by throwing, and PackBundles turns the exception
 * into the result's error text. The manifest is written last, after the bundles it lists.
 */
#include "tools/bundler/Bundler.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tools/bundler/ZipWriter.h"

namespace huebox::bundler {
namespace {

namespace fs = std::filesystem;

struct BundleSpec {
  std::string name;
  std::string variant;
  std::vector<std::string> include;
  std::vector<std::string> dependencies;
};

// Accepts a relative path with forward slashes, because the names are joined to the output and
// content folders. It walks the parts between slashes: "scenes/game.abx" passes, "a//b" and "a/"
// fail on an empty part, and "../x" fails on its first part.
bool SafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
      name.find(':') != std::string::npos) {
    return false;
  }
  std::size_t start = 0;
  while (true) {
    const auto slash = name.find('/', start);
    const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// A missing key counts as an empty list, so "include" and "dependencies" are optional; a wrong
// type throws with the owner's name in the message.
std::vector<std::string> Strings(const nlohmann::json& node, const char* key, const std::string& owner) {
  std::vector<std::string> values;
  const auto it = node.find(key);
  if (it == node.end()) return values;
  if (!it->is_array()) throw std::runtime_error(fmt::format("\"{}\" of {} is not a list", key, owner));
  for (const auto& item : *it) {
    if (!item.is_string()) throw std::runtime_error(fmt::format("\"{}\" of {} holds a non-text item", key, owner));
    values.push_back(item.get<std::string>());
  }
  return values;
}

std::vector<std::uint8_t> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::vector<std::uint8_t>& data) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Files under root/include, as sorted generic paths relative to root; hidden files are left out.
std::vector<std::string> Collect(const fs::path& root, const std::string& include) {
  std::vector<std::string> files;
  const fs::path start = root / include;
  const auto add = [&](const fs::path& file) {
    // Relative to root rather than to start, since the result serves as the entry name in the zip
    // and as the key in the owner map.
    const std::string relative = fs::relative(file, root).generic_string();
    const std::string leaf = file.filename().string();
    if (!leaf.empty() && leaf.front() != '.') files.push_back(relative);
  };
  // A path that is neither a file nor a folder passes both branches and gives an empty list, which
  // PackBundles turns into a note.
  if (fs::is_regular_file(start)) {
    add(start);
  } else if (fs::is_directory(start)) {
    for (const auto& item : fs::recursive_directory_iterator(start)) {
      if (item.is_regular_file()) add(item.path());
    }
  }
  // Directory iteration has no specified order, so the sort is what keeps the output the same from
  // run to run.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<BundleSpec> ReadLayout(const fs::path& layoutFile, std::string& manifestName) {
  const auto bytes = ReadFile(layoutFile);
  // The last argument turns parse exceptions off; broken JSON comes back as a discarded value
  // instead.
  const auto layout = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (layout.is_discarded() || !layout.is_object()) throw std::runtime_error("the layout is not a JSON object");
  manifestName = layout.value("manifest", std::string("AssetBundles"));
  if (!SafeName(manifestName)) throw std::runtime_error("unsafe manifest name: " + manifestName);
  const auto list = layout.find("bundles");
  if (list == layout.end() || !list->is_array()) throw std::runtime_error("the layout has no \"bundles\" list");
  std::vector<BundleSpec> specs;
  std::set<std::string> names;
  for (const auto& node : *list) {
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
      throw std::runtime_error("every bundle needs a \"name\"");
    }
    BundleSpec spec;
    spec.name = node["name"].get<std::string>();
    if (!SafeName(spec.name)) throw std::runtime_error("unsafe bundle name: " + spec.name);
    // Bundles and manifest share the output folder, so with equal names the manifest would
    // overwrite the bundle.
    if (spec.name == manifestName) throw std::runtime_error("a bundle may not take the manifest's name");
    if (!names.insert(spec.name).second) throw std::runtime_error("bundle listed twice: " + spec.name);
    spec.variant = node.value("variant", std::string());
    // Demands at least one character before the dot and keeps the subtraction below from wrapping:
    // with name "hd" and variant "hd", 2 - 2 - 1 would drop below zero in an unsigned type.
    if (!spec.variant.empty() && spec.name.size() <= spec.variant.size() + 1) {
      throw std::runtime_error("a variant bundle is named base.variant: " + spec.name);
    }
    // For "ui.hd" with variant "hd" the comparison starts at 5 - 2 - 1 = 2 and finds ".hd".
    if (!spec.variant.empty() &&
        spec.name.compare(spec.name.size() - spec.variant.size() - 1, std::string::npos, "." + spec.variant) != 0) {
      throw std::runtime_error(fmt::format("bundle {} does not end in its variant .{}", spec.name, spec.variant));
    }
    spec.include = Strings(node, "include", spec.name);
    for (const auto& include : spec.include) {
      if (!SafeName(include)) throw std::runtime_error(fmt::format("unsafe include '{}' in {}", include, spec.name));
    }
    spec.dependencies = Strings(node, "dependencies", spec.name);
    specs.push_back(std::move(spec));
  }
  // Runs once all names are known, so a bundle may depend on one listed later. AllDependencies
  // relies on it, as its lookups with at() throw on an unknown name.
  for (const auto& spec : specs) {
    for (const auto& dep : spec.dependencies) {
      if (!names.count(dep)) throw std::runtime_error(fmt::format("{} depends on unknown bundle {}", spec.name, dep));
    }
  }
  return specs;
}

// Direct dependencies first, then theirs, each once, never the bundle itself.
std::vector<std::string> AllDependencies(const std::string& name,
                                         const std::map<std::string, const BundleSpec*>& byName) {
  std::vector<std::string> all;
  // Seeding seen with the bundle's own name keeps it out of its own list, and seen also ends
  // cycles. If A needs B and C, B needs D and A, and the others need nothing, the queue yields B,
  // C, D, A and the result is B, C, D.
  std::set<std::string> seen{name};
  std::deque<std::string> queue(byName.at(name)->dependencies.begin(), byName.at(name)->dependencies.end());
  while (!queue.empty()) {
    const std::string next = queue.front();
    queue.pop_front();
    if (!seen.insert(next).second) continue;
    all.push_back(next);
    for (const auto& dep : byName.at(next)->dependencies) queue.push_back(dep);
  }
  return all;
}

}  // namespace

PackResult PackBundles(const PackOptions& options) {
  PackResult result;
  try {
    if (!fs::is_directory(options.assets)) throw std::runtime_error("no content folder at " + options.assets.string());
    std::string manifestName;
    const auto specs = ReadLayout(options.layout, manifestName);
    std::map<std::string, const BundleSpec*> byName;
    // The pointers aim into specs, which must not grow or move while byName is in use.
    for (const auto& spec : specs) byName[spec.name] = &spec;

    std::map<std::string, std::string> owner;  // file -> bundle
    nlohmann::json manifestBundles = nlohmann::json::array();
    for (const auto& spec : specs) {
      std::vector<std::string> files;
      for (const auto& include : spec.include) {
        auto found = Collect(options.assets, include);
        // Tested before ownership, so an include whose files all went to earlier bundles gives no
        // note.
        if (found.empty()) result.notes.push_back(fmt::format("{}: nothing at '{}', skipped", spec.name, include));
        for (auto& file : found) {
          // The first bundle that includes a file keeps it: "UIs/Loading" before "UIs".
          if (owner.emplace(file, spec.name).second) files.push_back(std::move(file));
        }
      }
      ZipWriter zip;
      // Built after the claims are settled, so "assets" matches the entries added below, in the
      // same order.
      nlohmann::json header{{"format", "huebox-bundle"}, {"version", 1}, {"name", spec.name}, {"assets", files}};
      zip.Add("__bundle__.json", Bytes(header.dump(1)));
      for (const auto& file : files) zip.Add(file, ReadFile(options.assets / file));
      // Each bundle is written at once; if a later one fails, the earlier ones stay in the output
      // folder and in result.bundles.
      WriteFile(options.out / spec.name, zip.Finish());
      result.assetCount += files.size();
      result.bundles.push_back(spec.name);
      manifestBundles.push_back(
          {{"name", spec.name}, {"dependencies", AllDependencies(spec.name, byName)}, {"variant", spec.variant}});
    }
    const nlohmann::json manifest{{"format", "huebox-manifest"}, {"version", 1}, {"bundles", manifestBundles}};
    ZipWriter zip;
    zip.Add("AssetBundleManifest.json", Bytes(manifest.dump(1)));
    WriteFile(options.out / manifestName, zip.Finish());
    result.ok = true;
  } catch (const std::exception& error) {
    // Filesystem and JSON exceptions derive from std::exception too, so they also end here, with
    // ok still false.
    result.error = error.what();
  }
  return result;
}

}  // namespace huebox::bundler
