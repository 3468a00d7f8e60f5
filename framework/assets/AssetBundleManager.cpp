/*
 * Queues bundle downloads, keeps the loaded bundles with their reference counts and serves assets
 * out of them. Go starts a routine that works through the queue one request at a time, and a
 * finished request registers its result by visiting this manager; asset loads sit in a second list
 * that Update polls together. Outside local mode the manifest must be registered before a bundle
 * not yet loaded is requested, as variant names are resolved through it. Dependencies are recorded
 * while queueing so that unloading a bundle can release them as well.
 */
#include "framework/assets/AssetBundleManager.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/assets/AssetManager.h"
#include "framework/assets/AssetPaths.h"

namespace TamberGameFramework {
namespace {

// One list for the whole process, shared by all managers and not kept per world.
std::vector<std::string>& Variants() {
  static std::vector<std::string> variants;
  return variants;
}

}  // namespace

// These bundles gain no reference when requested again, and both UnloadDependencies and
// UnloadAssetBundles pass them over. UnloadAssetBundle called with such a name directly makes no
// such check.
const std::vector<std::string>& AssetBundleManager::StaticAssetBundles() {
  static const std::vector<std::string> names{"sharedbundles/shader",         "sharedbundles/font",
                                              "scenes/loading.abx",           "uis/loading.assetbundle",
                                              "uis/common.assetbundle",       "configs/configfiles.assetbundle",
                                              "animations/button.assetbundle"};
  return names;
}

bool AssetBundleManager::IsStatic(const std::string& assetBundleName) {
  const auto& names = StaticAssetBundles();
  return std::find(names.begin(), names.end(), assetBundleName) != names.end();
}

// Adds no separator after the writable path, so that path has to end in one.
std::string AssetBundleManager::UrlRoot() { return "file:///" + AssetPaths::GetWritablePath() + "AssetBundles/"; }

const std::vector<std::string>& AssetBundleManager::ActiveVariants() { return Variants(); }
void AssetBundleManager::SetActiveVariants(std::vector<std::string> variants) { Variants() = std::move(variants); }

void AssetBundleManager::BeforeStart() { engine::AssetSystem::Ensure(GetSceneObject().GetWorld()); }

bool AssetBundleManager::IsLocal() const { return AssetManager::CurrentSource() == eAssetSource::FROM_LOCAL; }

// --- queueing ---

void AssetBundleManager::AddAssetBundleManifestRequest(const std::string& manifestName) {
  if (manifestRoot) throw engine::Exception("#AssetBundleController::AddDownloadedAssetBundleManifest, duplicated!");
  assetRequests.push_back(AssetBundleManifestRequest::Create(manifestName));
}

// A bundle already loaded gains a reference and its dependencies are not collected again. One
// still waiting in the queue is left as it is. Otherwise the name is remapped to the best variant
// first, and that remapped name is what gets queued and used for the dependency lookup.
void AssetBundleManager::AddAssetBundleRequest(const std::string& assetBundleName, bool isDependencies) {
  if (auto it = loadedAssetBundles.find(assetBundleName); it != loadedAssetBundles.end()) {
    if (!IsStatic(assetBundleName)) it->second->Retain();
    engine::Debug::LogWarning(fmt::format(
        "#AssetBundleController::AddAssetBundleRequest, asset bundle {0} is already downloaded!", assetBundleName));
    return;
  }
  const bool queued = std::any_of(assetRequests.begin(), assetRequests.end(),
                                  [&](const auto& request) { return request->Name == assetBundleName; });
  if (queued) return;
  engine::Debug::Log(fmt::format(
      "#AssetBundleController::AddAssetBundleRequest, asset bundle {0} is added to download queue!", assetBundleName));
  const std::string remapped = RemapVariantName(assetBundleName);
  assetRequests.push_back(AssetBundleRequest::Create(remapped));
  // Dependencies come back in with the flag set, so they are queued without being expanded
  // themselves.
  if (!isDependencies) CollectDependencies(remapped);
}

// Picks the listed bundle with the same base name whose variant stands earliest in the active
// list. With active variants "hd", "sd" and listed bundles "ui/icons.sd", "ui/icons.hd", a request
// for "ui/icons.sd" ranks the first 1 and the second 0, and returns "ui/icons.hd". A name with no
// listed variant comes back unchanged.
std::string AssetBundleManager::RemapVariantName(const std::string& assetBundleName) {
  if (IsLocal()) return assetBundleName;
  if (!manifestRoot) throw engine::Exception("#AssetBundleController::RemapVariantName, manifest is invalid!");
  const std::string baseName = assetBundleName.substr(0, assetBundleName.find('.'));
  const auto withVariant = manifestRoot->GetAllAssetBundlesWithVariant();
  const auto& variants = ActiveVariants();
  int bestFit = INT_MAX;
  int bestIndex = -1;
  for (std::size_t i = 0; i < withVariant.size(); ++i) {
    const std::string& name = withVariant[i];
    const auto dot = name.find('.');
    if (name.substr(0, dot) != baseName) continue;
    // Takes the text between the first and second dot: "icons.hd.x" gives "hd".
    const std::string variant = dot == std::string::npos ? "" : name.substr(dot + 1, name.find('.', dot + 1) - dot - 1);
    const auto found = std::find(variants.begin(), variants.end(), variant);
    // An inactive variant ranks just below INT_MAX, so it still beats having no candidate but
    // loses to any active one. Among equals the first listed stays, because the comparison is
    // strict.
    const int rank = found == variants.end() ? INT_MAX - 1 : static_cast<int>(found - variants.begin());
    if (rank < bestFit) {
      bestFit = rank;
      bestIndex = static_cast<int>(i);
    }
  }
  if (bestFit == INT_MAX - 1) {
    engine::Debug::LogWarning("Ambigious asset bundle variant chosen because there was no matching active variant: " +
                              withVariant[bestIndex]);
  }
  return bestIndex != -1 ? withVariant[bestIndex] : assetBundleName;
}

void AssetBundleManager::CollectDependencies(const std::string& assetBundleName) {
  if (!manifestRoot) return;
  const auto dependencies = manifestRoot->GetAllDependencies(assetBundleName);
  for (const auto& dependency : dependencies) {
    AddAssetBundleRequest(dependency, true);
    // Counts how often a bundle was named as a dependency; while an entry exists,
    // UnloadAssetBundles does not pick that bundle directly.
    dependenciesRef[dependency] += 1;
  }
  if (dependencies.empty()) return;
  if (dependenciesInfo.count(assetBundleName)) {
    engine::Debug::LogWarning("#AssetBundleController::CollectDependencies, dependency collect again!");
    return;
  }
  // Kept for UnloadDependencies, which has no other record of what to release.
  dependenciesInfo[assetBundleName] = dependencies;
}

void AssetBundleManager::AddAssetRequest(std::shared_ptr<AssetRequest> request) {
  if (request) assetRequests.push_back(std::move(request));
}

void AssetBundleManager::AddAsyncAssetRequest(std::shared_ptr<AssetRequest> request) {
  if (request) assetAsyncRequest.push_back(std::move(request));
}

// --- registration ---

void AssetBundleManager::AddDownloadedAssetBundle(const std::string& assetBundleName,
                                                  std::shared_ptr<engine::AssetBundle> assetBundle) {
  if (loadedAssetBundles.count(assetBundleName)) {
    throw engine::Exception("#AssetBundleController::AddDownloadedAssetBundle, duplicated!");
  }
  engine::Debug::Log(
      fmt::format("#AssetBundleController::AddDownloadedAssetBundle, asset bundle: {0} is loaded!", assetBundleName));
  loadedAssetBundles[assetBundleName] = std::make_unique<AssetBundleEx>(std::move(assetBundle));
}

void AssetBundleManager::AddDownloadedAssetBundleManifest(std::shared_ptr<const engine::AssetBundleManifest> manifest) {
  if (manifestRoot) throw engine::Exception("#AssetBundleController::AddDownloadedAssetBundleManifest, duplicated!");
  if (!manifest) {
    // Without a manifest no bundle can be remapped; the queue goes on so its callback still runs.
    engine::Debug::LogError("#AssetBundleController::AddDownloadedAssetBundleManifest, manifest is invalid!");
    return;
  }
  manifestRoot = std::make_unique<AssetBundleManifestEx>(std::move(manifest));
}

// --- working the queue ---

void AssetBundleManager::Go(std::function<void()> completedAction) {
  completedListener = std::move(completedAction);
  // The total is fixed here. Requests queued while the routine runs only push finishedCount past
  // it, which is why the end test uses >=. With an empty queue 0 >= 0 holds and the callback still
  // runs, at the end of the frame.
  totalCount = static_cast<int>(assetRequests.size());
  finishedCount = 0;
  StartRoutine(LoadRoutine());
}

// Looks at the front request once per frame and moves on only when it is done, so requests
// complete in queue order.
engine::Routine AssetBundleManager::LoadRoutine() {
  while (true) {
    if (assetRequests.empty()) {
      co_await engine::WaitForEndOfFrame{};
      // A copy runs: the callback may call Go, which replaces the stored one.
      if (finishedCount >= totalCount && completedListener) {
        const std::function<void()> listener = completedListener;
        listener();
      }
      co_return;
    }
    const std::shared_ptr<AssetRequest> item = assetRequests.front();
    // In local mode a request that can be simulated counts as finished without being started or
    // visited.
    if (IsLocal() && item->CanDoSimulation()) {
      finishedCount += 1;
      assetRequests.erase(assetRequests.begin());
      co_await engine::WaitForSeconds{0.01f};
      co_await engine::WaitForEndOfFrame{};
      continue;
    }
    if (!item->IsStarted) item->Start();
    if (item->IsDone()) {
      // Counted before the visit, so a request that throws still lets the total be reached.
      finishedCount += 1;
      try {
        item->VisitAsset(*this);
      } catch (const std::exception& error) {
        // One bad request must not stall the queue behind it.
        engine::Debug::LogWarning(
            fmt::format("#AssetBundleController::Go, request {0} failed: {1}", item->Name, error.what()));
      }
      // Searched for again, since the visit has access to this manager and may have changed the
      // queue.
      const auto it = std::find(assetRequests.begin(), assetRequests.end(), item);
      if (it != assetRequests.end()) assetRequests.erase(it);
    }
    co_await engine::WaitForEndOfFrame{};
  }
}

void AssetBundleManager::Update() {
  // Works on a copy because a visit may add or remove requests; the shared pointers keep each one
  // alive through the pass. A request added meanwhile waits for the next Update.
  const auto pass = assetAsyncRequest;
  for (const auto& request : pass) {
    if (!request->IsStarted) request->Start();
    request->Update();
    if (!request->IsDone()) continue;
    try {
      request->VisitAsset(*this);
    } catch (const std::exception& error) {
      engine::Debug::LogWarning(
          fmt::format("#AssetBundleController::Update, request {0} failed: {1}", request->Name, error.what()));
    }
    // Removed even when the visit threw, so a failed request is not tried again.
    const auto it = std::find(assetAsyncRequest.begin(), assetAsyncRequest.end(), request);
    if (it != assetAsyncRequest.end()) assetAsyncRequest.erase(it);
  }
}

// --- loading from bundles ---

AssetBundleEx* AssetBundleManager::GetLoadedAssetBundle(const std::string& assetBundleName) const {
  const auto it = loadedAssetBundles.find(assetBundleName);
  // A registration without an engine bundle is returned too; loading from it throws.
  return it == loadedAssetBundles.end() ? nullptr : it->second.get();
}

AssetBundleEx& AssetBundleManager::LoadedOrThrow(const std::string& assetBundleName, const char* message) const {
  AssetBundleEx* bundle = GetLoadedAssetBundle(assetBundleName);
  // The message is a format string known only at run time, hence fmt::runtime; {0} becomes the
  // bundle name.
  if (!bundle) throw engine::Exception(fmt::format(fmt::runtime(message), assetBundleName));
  return *bundle;
}

AssetBundleEx* AssetBundleManager::FindBundleHolding(const std::string& assetName) const {
  for (const auto& [name, bundle] : loadedAssetBundles) {
    const auto& native = bundle->NativeAssetBundle();
    if (native && native->Contains(assetName)) return bundle.get();
  }
  return nullptr;
}

// A registered bundle is used even if it lacks the asset. Only when the name is unknown is any
// loaded bundle holding the asset taken instead, and if there is none this throws.
AssetBundleEx& AssetBundleManager::BundleFor(const std::string& assetBundleName, const std::string& assetName) const {
  if (!GetLoadedAssetBundle(assetBundleName)) {
    if (AssetBundleEx* holder = FindBundleHolding(assetName)) return *holder;
  }
  return LoadedOrThrow(assetBundleName, "AssetBundleController::LoadAsset, asset bundle {0} is not loaded!");
}

engine::AssetPtr AssetBundleManager::LoadAsset(const std::string& assetBundleName, const std::string& assetName) {
  return BundleFor(assetBundleName, assetName).LoadAsset(assetName);
}

void AssetBundleManager::LoadLevel(const std::string& assetBundleName, const std::string& assetName) {
  // Called just for its check: the scene is then loaded by its own name, without the bundle.
  LoadedOrThrow(assetBundleName, "AssetBundleController::LoadLevel, asset bundle {0} is not loaded!");
  GetSceneObject().GetWorld().LoadScene(assetName);
}

std::shared_ptr<AssetAsyncRequest> AssetBundleManager::LoadAssetAsync(const std::string& assetBundleName,
                                                                      const std::string& assetName) {
  // The caller and the polling list share the request. It is not started here but by Update.
  auto request = std::make_shared<AssetAsyncRequest>(this, assetBundleName, assetName);
  AddAsyncAssetRequest(request);
  return request;
}

// --- unloading ---

void AssetBundleManager::UnloadAssetBundleInternal(const std::string& assetBundleName) {
  const auto it = loadedAssetBundles.find(assetBundleName);
  // Release returns false while references remain, and the entry then stays registered.
  if (it == loadedAssetBundles.end() || !it->second->Release()) return;
  loadedAssetBundles.erase(it);
  engine::Debug::Log(fmt::format("#AssetBundleController::UnloadAssetBundleInternal, asset bundle: {0} is unloaded!",
                                 assetBundleName));
}

void AssetBundleManager::UnloadDependencies(const std::string& assetBundleName) {
  const auto it = dependenciesInfo.find(assetBundleName);
  if (it == dependenciesInfo.end()) return;
  for (const auto& dependency : it->second) {
    // Skipped before the release, so shared basics survive the bundles that depend on them.
    if (IsStatic(dependency)) continue;
    UnloadAssetBundleInternal(dependency);
    if (auto ref = dependenciesRef.find(dependency); ref != dependenciesRef.end()) {
      if (--ref->second <= 0) dependenciesRef.erase(ref);
    }
  }
  // Erased only after the loop, which iterates over the list stored in this entry.
  dependenciesInfo.erase(assetBundleName);
}

void AssetBundleManager::UnloadAssetBundle(const std::string& assetBundleName) {
  UnloadAssetBundleInternal(assetBundleName);
  UnloadDependencies(assetBundleName);
}

void AssetBundleManager::UnloadAssetBundles() {
  // Names are gathered first because unloading erases from the map being walked. Each bundle loses
  // one reference, so one that was retained stays loaded, and dependencies go through the bundles
  // that named them.
  std::vector<std::string> names;
  for (const auto& [name, bundle] : loadedAssetBundles) {
    if (!IsStatic(name) && !dependenciesRef.count(name)) names.push_back(name);
  }
  for (const auto& name : names) {
    UnloadAssetBundleInternal(name);
    UnloadDependencies(name);
  }
}

// --- shaders and lists ---

void AssetBundleManager::LoadAllStaticShaders() {
  for (auto& shader : LoadAll<engine::ShaderAsset>("sharedbundles/shader")) {
    // The first shader of a name wins; later ones are reported and dropped, also when this is
    // called a second time.
    if (staticShaders.count(shader->Name())) {
      engine::Debug::LogError(
          fmt::format("#AssetBundleController::LoadAllStaticShaders, shader {0} already exist!", shader->Name()));
      continue;
    }
    staticShaders[shader->Name()] = std::move(shader);
  }
}

// Null for an unknown name and before the shaders were loaded.
std::shared_ptr<const engine::ShaderAsset> AssetBundleManager::FindShader(const std::string& shaderName) const {
  const auto it = staticShaders.find(shaderName);
  return it == staticShaders.end() ? nullptr : it->second;
}

// Leaves out registrations without an engine bundle. The result shares ownership, but a later
// Release still unloads the bundle.
std::vector<std::shared_ptr<engine::AssetBundle>> AssetBundleManager::GetNativeLoadedAssetBundles() const {
  std::vector<std::shared_ptr<engine::AssetBundle>> bundles;
  for (const auto& [name, bundle] : loadedAssetBundles) {
    if (bundle->NativeAssetBundle()) bundles.push_back(bundle->NativeAssetBundle());
  }
  return bundles;
}

}  // namespace TamberGameFramework
