/*
 * Runs the batch commands over options.files: checking the rules, rewriting in canonical form, and
 * having the bot play. Each file is loaded with LoadStageFile; one that fails is reported on err
 * and counted, and the loop goes on with the next. The return value is 0 if no file was counted
 * against the command and 1 otherwise.
 */
#include "game/editor/StageCommands.h"

#include <fmt/format.h>

#include "engine/core/ContentFiles.h"
#include "game/editor/GameRun.h"
#include "game/editor/StageFiles.h"
#include "game/level/stage/StageWriter.h"

namespace huebox {

int CheckStageFiles(const StageCommandOptions& options, std::ostream& out, std::ostream& err) {
  int broken = 0;
  for (const auto& file : options.files) {
    std::string error;
    const auto document = LoadStageFile(file, options.size, &error);
    if (!document) {
      err << error << "\n";
      ++broken;
      continue;
    }
    const auto problems = document->Problems();
    for (const StageProblem& p : problems) out << file.string() << ": " << p.ToString() << "\n";
    // Files are counted, not problems: a stage that breaks five rules adds 1.
    broken += problems.empty() ? 0 : 1;
  }
  out << fmt::format("{} of {} stages keep the rules\n", int(options.files.size()) - broken, options.files.size());
  return broken == 0 ? 0 : 1;
}

int ResaveStageFiles(const StageCommandOptions& options, std::ostream& out, std::ostream& err) {
  int failed = 0, changed = 0;
  for (const auto& file : options.files) {
    std::string error;
    const auto document = LoadStageFile(file, options.size, &error);
    const std::string text = document ? WriteStage(document->Stage()) : std::string();
    const auto before = document ? engine::ReadTextFile(file) : std::nullopt;
    if (document && before && *before == text) continue;  // already canonical: the file is left alone
    // Saving is tried only for a stage that loaded. Either failure leaves its message in error, so
    // one branch reports both.
    if (!document || !SaveStageFile(file, document->Stage(), &error)) {
      err << error << "\n";
      ++failed;
      continue;
    }
    out << file.string() << ": rewritten\n";
    ++changed;
  }
  out << fmt::format("{} of {} stages rewritten\n", changed, options.files.size());
  return failed == 0 ? 0 : 1;
}

int ProveStageFilesWinnable(const StageCommandOptions& options, std::ostream& out, std::ostream& err) {
  int lost = 0;
  for (const auto& file : options.files) {
    std::string error;
    const auto document = LoadStageFile(file, options.size, &error);
    if (!document) {
      err << error << "\n";
      ++lost;
      continue;
    }
    // The run belongs to this pass of the loop, so its destructor removes the temporary folder
    // before the next file starts.
    GameRun run;
    // Values are matched to the request's fields by position; the true is withBot, which makes the
    // game run headless and play by itself.
    const GameRunRequest request{document->Width(), document->Height(), document->Stage(), options.dark, true,
                                 options.attempts,  options.game,        options.assets};
    if (!run.Start(request, &error)) {
      err << file.string() << ": " << error << "\n";
      ++lost;
      continue;
    }
    // Wait has to come first, since Result gives nothing until the child has been reaped.
    run.Wait();
    const auto result = run.Result();
    if (!result) {
      err << file.string() << fmt::format(": the game ended (exit {}) without a result\n", run.ExitCode().value_or(-1));
      ++lost;
      continue;
    }
    // Broken rules only add a note to the line. Whether the file counts as lost depends on the bot
    // alone.
    const auto problems = document->Problems();
    out << fmt::format("{}: {} in {} attempts, {} swipes, {:.1f} s of play ({:.2f} s){}\n", file.string(),
                       result->won ? "won" : "lost", result->attempts, result->swipes, result->simSeconds,
                       run.WallSeconds(),
                       problems.empty() ? "" : fmt::format("; it breaks {} stage rules (--check)", problems.size()));
    lost += result->won ? 0 : 1;
  }
  return lost == 0 ? 0 : 1;
}

}  // namespace huebox
