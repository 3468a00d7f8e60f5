// Sorting and grouping of draw items into batches.
#include "engine/render/DrawBatch.h"

#include <algorithm>
#include <tuple>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Turns a list of draw items into ordered items plus batches that each cover a run of neighbours.
// Sorting decides everything: AppendBatches only compares an item with the batch just before it,
// so equal items share a batch only when the sort has put them side by side. The shadow path sorts
// by mesh alone.
bool IsTransparent(const Material& m) { return m.GetRenderQueue() >= RenderQueue::kFirstTransparent; }

std::uint64_t ShaderId(const Material& m) { return m.GetShader() ? m.GetShader()->Id() : 0; }

// Matrix and colour are not compared because they travel per instance.
bool CanShare(const DrawItem& a, const DrawItem& b) {
  return a.material == b.material && a.mesh == b.mesh && a.receiveShadows == b.receiveShadows &&
         a.material->EnableInstancing();
}

// With one instancing material and meshes A, A, B the batches are (first 0, count 2) and (first 2,
// count 1).
void AppendBatches(BatchedDraws& out, std::size_t from) {
  for (std::size_t i = from; i < out.items.size(); ++i) {
    const DrawItem& item = out.items[i];
    if (!out.batches.empty()) {
      DrawBatch& last = out.batches.back();
      const DrawItem& head = out.items[last.first];
      if (last.first + last.count == i && CanShare(head, item)) {
        ++last.count;
        continue;
      }
    }
    out.batches.push_back({item.mesh, item.material, item.receiveShadows, std::uint32_t(i), 1});
  }
}

}  // namespace

BatchedDraws BuildDrawBatches(std::vector<DrawItem> items, const glm::vec3& cameraPosition) {
  // Has to come first: the sorts below dereference mesh, material and shader.
  std::erase_if(items, [](const DrawItem& d) { return !d.mesh || !d.material || !d.material->GetShader(); });
  auto middle =
      std::stable_partition(items.begin(), items.end(), [](const DrawItem& d) { return !IsTransparent(*d.material); });
  // The order field settles ties, since std::sort may otherwise swap equal items between frames.
  std::sort(items.begin(), middle, [](const DrawItem& a, const DrawItem& b) {
    return std::make_tuple(a.material->GetRenderQueue(), ShaderId(*a.material), a.material->Id(), a.mesh->Id(),
                           a.receiveShadows, a.order) < std::make_tuple(b.material->GetRenderQueue(),
                                                                        ShaderId(*b.material), b.material->Id(),
                                                                        b.mesh->Id(), b.receiveShadows, b.order);
  });
  auto distance = [&](const DrawItem& d) {
    // Measured from the item's origin, squared: an offset of (3, 4, 0) gives 25, which sorts the
    // same as 5.
    const glm::vec3 p(d.model[3]);
    const glm::vec3 diff = p - cameraPosition;
    return glm::dot(diff, diff);
  };
  std::stable_sort(middle, items.end(), [&](const DrawItem& a, const DrawItem& b) {
    // The render queue outranks distance.
    if (a.material->GetRenderQueue() != b.material->GetRenderQueue()) {
      return a.material->GetRenderQueue() < b.material->GetRenderQueue();
    }
    return distance(a) > distance(b);
  });
  BatchedDraws out;
  out.items = std::move(items);
  AppendBatches(out, 0);
  return out;
}

BatchedDraws BuildShadowBatches(const std::vector<DrawItem>& items) {
  BatchedDraws out;
  for (const DrawItem& d : items) {
    if (d.castShadows && d.mesh && d.material && d.material->GetShader() && !IsTransparent(*d.material)) {
      out.items.push_back(d);
    }
  }
  std::stable_sort(out.items.begin(), out.items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.mesh->Id() < b.mesh->Id(); });
  for (std::size_t i = 0; i < out.items.size(); ++i) {
    if (!out.batches.empty() && out.batches.back().mesh == out.items[i].mesh) {
      ++out.batches.back().count;
    } else {
      // Material stays null: the shadow pass reads just mesh, first and count.
      out.batches.push_back({out.items[i].mesh, nullptr, false, std::uint32_t(i), 1});
    }
  }
  return out;
}

}  // namespace engine
