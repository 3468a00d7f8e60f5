/*
 * Reads a bundle file in slices over several polls, then hands the whole buffer to
 * AssetBundle::LoadFromMemory. Create queues the object. The first Poll resolves the address,
 * takes the file's size and opens the stream; each poll, the first included, then appends one
 * slice to data. The length of data doubles as the read offset, so nothing else may change it
 * between polls. A failure also ends the operation, with error set and no bundle.
 */
#include "engine/assets/AssetBundleDownload.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kScheme = "file:///";
// A poll reads at most 4 MiB (4 * 1048576 = 4194304 bytes), so a 10 MiB file takes three polls: 4,
// 4 and 2 MiB.
constexpr std::size_t kSliceBytes = 4u << 20;  // per frame

// The log files may be shared: the home folder, and with it the user's name,
// reads as "~".
std::string WithoutHomeFolder(std::string text) {
  const char* home = std::getenv("HOME");
  // A home of just "/" would match every separator in the text, so it is left alone. With
  // "/home/me", the path "/home/me/a.abx" reads "~/a.abx".
  if (!home || std::string_view(home).size() < 2) return text;
  const std::string prefix = std::filesystem::path(home).lexically_normal().string();
  for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
    text.replace(at, prefix.size(), "~");
  }
  return text;
}

}  // namespace

std::filesystem::path AssetBundleDownload::BundleFolder() { return Application::PersistentDataPath() / "AssetBundles"; }

Result<std::filesystem::path> AssetBundleDownload::ResolveUrl(const std::string& url) {
  if (url.compare(0, kScheme.size(), kScheme) != 0) return engine::Fail("only file:/// addresses can be read");
  const std::filesystem::path path("/" + url.substr(kScheme.size()));
  std::error_code ec;
  const auto root = std::filesystem::weakly_canonical(BundleFolder(), ec);
  if (ec || root.empty()) return engine::Fail("the data folder is unknown");
  const auto relative = path.lexically_normal().lexically_relative(root.lexically_normal());
  // The spelled path must stay inside (no ".."), and so must the real one (no escaping link).
  const bool spellsParent = std::any_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
  // relative comes from the normal form, where ".." is already folded away; spellsParent looks at
  // the unfolded path and so refuses root/x/../a.abx too.
  if (relative.empty() || !IsSafeRelativeName(relative.generic_string()) || spellsParent) {
    return engine::Fail(fmt::format("'{}' is not inside the bundle folder {}", path.string(), root.string()));
  }
  const auto real = std::filesystem::weakly_canonical(path, ec);
  const auto realRelative = real.lexically_relative(root);
  if (ec || realRelative.empty() || !IsSafeRelativeName(realRelative.generic_string())) {
    return engine::Fail(fmt::format("'{}' leads outside the bundle folder {}", path.string(), root.string()));
  }
  return real;
}

std::shared_ptr<AssetBundleDownload> AssetBundleDownload::Create(const std::string& url, std::string bundleName) {
  std::shared_ptr<AssetBundleDownload> download(new AssetBundleDownload(url, std::move(bundleName)));
  AssetOperation::Enqueue(download);
  return download;
}

bool AssetBundleDownload::Fail(std::string message) {
  error = std::move(message);
  Debug::LogWarning(WithoutHomeFolder(fmt::format("Asset bundle download '{}' failed: {}", url, error)));
  stream.close();
  data.clear();
  data.shrink_to_fit();
  // True, because a failed operation is finished too and must leave the poll list.
  return true;
}

bool AssetBundleDownload::Poll() {
  if (!opened) {
    opened = true;
    auto resolved = ResolveUrl(url);
    if (!resolved) return Fail(resolved.error());
    file = *resolved;
    std::error_code ec;
    size = std::filesystem::file_size(file, ec);
    if (ec) return Fail(fmt::format("cannot read {}: {}", file.string(), ec.message()));
    stream.open(file, std::ios::binary);
    if (!stream) return Fail(fmt::format("cannot open {}", file.string()));
    data.reserve(static_cast<std::size_t>(size));
    if (bundleName.empty()) bundleName = file.filename().string();
  }
  const std::size_t offset = data.size();
  const std::size_t want = std::min<std::size_t>(kSliceBytes, static_cast<std::size_t>(size) - offset);
  data.resize(offset + want);
  stream.read(reinterpret_cast<char*>(data.data() + offset), static_cast<std::streamsize>(want));
  // size was fixed at the first poll. A file cut shorter since then yields fewer bytes than wanted
  // and fails here, instead of leaving zero bytes at the end of data.
  if (static_cast<std::size_t>(stream.gcount()) != want) return Fail(fmt::format("{} ended early", file.string()));
  // An empty file would divide by zero; it counts as fully read and goes on to LoadFromMemory in
  // the same poll.
  progress = size ? static_cast<float>(data.size()) / static_cast<float>(size) : 1.0f;
  if (data.size() < size) return false;

  stream.close();
  bundle = AssetBundle::LoadFromMemory(std::move(data), bundleName);
  data = {};
  if (!bundle) error = fmt::format("{} is not an asset bundle", file.string());
  return true;
}

}  // namespace engine
