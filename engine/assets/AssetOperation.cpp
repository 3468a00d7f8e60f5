/*
 * Keeps the current world's list of unfinished operations and steps each one once per PollAll. An
 * operation becomes done when its Poll returns true. Until then the list shares ownership of it,
 * so it keeps running even if its caller lets go.
 */
#include "engine/assets/AssetOperation.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {
namespace {

struct PendingOperations final : WorldService {
  std::vector<std::shared_ptr<AssetOperation>> operations;
};

std::vector<std::shared_ptr<AssetOperation>>& Pending() { return CurrentWorldService<PendingOperations>().operations; }

}  // namespace

void AssetOperation::Enqueue(std::shared_ptr<AssetOperation> operation) {
  if (operation && !operation->done) Pending().push_back(std::move(operation));
}

void AssetOperation::PollAll() {
  // Swapped out first: an operation that queues another leaves it for the next poll.
  std::vector<std::shared_ptr<AssetOperation>> current;
  current.swap(Pending());
  std::vector<std::shared_ptr<AssetOperation>> unfinished;
  for (auto& operation : current) {
    if (!operation->done && operation->Poll()) operation->done = true;
    if (!operation->done) unfinished.push_back(std::move(operation));
  }
  auto& pending = Pending();
  // Older operations go ahead of those queued during this pass: with A unfinished and C queued by
  // B, the list becomes A, C.
  unfinished.insert(unfinished.end(), pending.begin(), pending.end());
  pending.swap(unfinished);
}

void AssetOperation::CancelAll() { Pending().clear(); }

std::size_t AssetOperation::PendingCount() { return Pending().size(); }

}  // namespace engine
